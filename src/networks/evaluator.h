// Runs networks on a glyph in 16-bit fixed point. Nothing here allocates or fails.
#pragma once

#include <array>
#include <span>

#include "networks/glyph.h"
#include "networks/network.h"

namespace yelm {

inline constexpr int kWindowSide = 12;    // cells; windows overlap by half
inline constexpr int kWindowsAcross = 3;  // and down
inline constexpr int kWindowFeatures = 16;

// Window after window, row by row. 1024 stands for 1.
using FeatureVector = std::array<int16_t, kNetworkInputs>;

FeatureVector ExtractFeatures(const GlyphGrid& glyph, const RecognitionNetwork& preprocessing);
// The features of the glyph after a clockwise quarter turn.
FeatureVector RotateFeatureGrid(const FeatureVector& features);

// How much a network believes in each of its classes, from 0 to 1. The scores need not add up to 1.
struct ClassScores {
  std::string_view classes;
  std::array<double, kMaxClasses> values{};

  // For FindBestAndSecondScore, and for masking.
  std::span<double> scores() { return std::span(values).first(classes.size()); }
  std::span<const double> scores() const { return std::span(values).first(classes.size()); }
};

// Scores are steadier as the mean over several views of the glyph. The first view is always the glyph itself.
struct Variants {
  enum class Kind {
    kShifts,          // in the directions of ShiftGlyph
    kTurns,           // one more quarter turn each
    kTurnsAndScores,  // the same, with the scores of the four directions turned back
  };
  static constexpr int kMaxCount = 1024;

  Kind kind = Kind::kShifts;
  int count = 1;  // taken as 1 to kMaxCount
};
inline constexpr Variants kGlyphAlone{Variants::Kind::kShifts, 1};
inline constexpr Variants kFiveShifts{Variants::Kind::kShifts, 5};
inline constexpr Variants kFourTurns{Variants::Kind::kTurns, 4};

ClassScores EvaluateNetworkLayers(const FeatureVector& features, const RecognitionNetwork& network);

// Indexed by slot. A slot that was not evaluated has its classes with scores of 0; an empty one has no classes.
using NetworkScores = std::array<ClassScores, kNetworkSlots>;

// The slots of `slot_mask` (see SlotBit) share the work of extracting features.
NetworkScores EvaluateNetworks(const GlyphGrid& glyph, const NetworkTable& table, uint32_t slot_mask, Variants variants,
                               bool tagged_only = false);
// For one slot, from 1 to 16.
ClassScores EvaluateNetwork(const GlyphGrid& glyph, const NetworkTable& table, int slot, Variants variants);

}  // namespace yelm
