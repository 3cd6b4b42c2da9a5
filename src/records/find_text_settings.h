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
};

namespace CFindText {

Result<FindTextSettings> YRM_LoadSettings(const AttributeStore& store);

}  // namespace CFindText
}  // namespace yelm
