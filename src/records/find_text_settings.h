#pragma once

#include "core/attribute_store.h"

namespace yelm {

// A part of the page in which no text is looked for. All in pixels at 500 dpi.
struct BlankOutZone {
  PerSide<int> edge;
  PerSide<int> range;   // how far an edge may move to find white
  PerSide<int> margin;  // the width of the white strip that it looks for
};

// Lengths are pixels, unless a resolution is named at which they hold.
struct FindTextSettings {
  int FindMPLines = 0;  // 1 finds lines anew; any other value keeps those that are there
  bool FindDarkText = true;
  bool FindInvertedText = false;
  uint8_t Direction = 3;  // 1 horizontal lines, 2 vertical ones
  bool UpsideDown = true;
  bool BreakOnGaps = false;
  int MinCompDim = 12;    // of a character, at 300 dpi
  int SmallCompThr = 5;   // a mark smaller than this is a speck
  int MinCompHeight = 6;  // of a character that starts a line
  int MinCompsForLine = 3;
  int DistAboveLine = 4;  // play around a base line, at 200 dpi
  int DistBelowLine = 4;
  int DistFactor = 3;     // the gap within a chain of characters, in character heights
  int OverlapExtra = 10;  // the gap across which two pieces of a line join
  double JoinOverlapRatio = 0.9;
  int HorzAllowedMult = 2;   // how far a line reaches for further characters, in line heights
  int SmallLineHeight = 10;  // at 300 dpi
  Vector<BlankOutZone> BlankOutZones;

  // Not used in finding lines: the record carries them to those who binarize, read codes and extract zones with it.
  int Slider_Pos = 45;
  int MainToSmallRatio = 35;
  int TextColorHueAllowedDist = 2500;
  int FringeBrightnessAllowedDiff = 64;
  int MinGoodCoreCount = 3;
  double MinSplitColorDiff = 40.0;
  int MinHorzPixelsPerComp = 5;
  double KillSmallToLargeRatio = 3.0;
  double MinHeightMult = 0.6;
  double MinWidthMult = 0.6;
  double MinOverlapMult = 0.6;
  int MaxHorzCcDist = 100;
  int MaxVertCcDist = 100;
  double UnknownCcAngle = -9999.0;
  int MaxBlackLineBreak = 8;
  int MinMainWhiteLineBreak = 40;
  int MinSecWhiteLineBreak = 29;
  int LineBreakMult = 8;
  int MinExpandBlackPrec = 75;
  int MinFillHoleCharHeight = 50;
  int MinFillHoleCharThickness = 6;
  int MaxHoleColorDiff = 1500;
  int MaxHoleGray_Diff = 48;
};

namespace CFindText {

Result<FindTextSettings> YRM_LoadSettings(const AttributeStore& store);

}  // namespace CFindText
}  // namespace yelm
