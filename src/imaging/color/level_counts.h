// Histograms of 256 levels, and tables that map them.
#pragma once

#include <array>
#include <optional>

#include "core/containers.h"
#include "core/image.h"

namespace yelm {

using LevelCounts = std::array<int, 256>;
// One for each colour channel; a grey image uses the first alone.
using ChannelCounts = std::array<LevelCounts, 3>;

int64_t TotalOf(const LevelCounts& counts);
// The lowest of the most frequent levels.
uint8_t ModeOf(const LevelCounts& counts);
// The first level, from 0 or from 255, at which the running count exceeds `skipped`.
std::optional<uint8_t> LowLevelAfter(const LevelCounts& counts, int64_t skipped);
std::optional<uint8_t> HighLevelAfter(const LevelCounts& counts, int64_t skipped);
// The first level of the window at which the running count reaches half of the window's total, rounded down.
uint8_t MedianLevel(const LevelCounts& counts, Span window = {0, 255});

// Adds `weight` for each pixel of a box inside a grey or colour image.
void CountChannelLevels(ImageView image, const Rect& box, ChannelCounts& counts, int weight = 1);

// Of halved values: a row's levels, and the differences between levels two places apart.
struct RowHistograms {
  std::array<uint16_t, 128> levels{};
  std::array<uint16_t, 128> differences{};
};
RowHistograms BuildRowHistograms(ByteSpan row);

using LevelTable = std::array<uint8_t, 256>;
// Maps the grey or colour samples in the part of the box that is inside the image. A bitonal image stays as it is.
void MapLevels(MutableImageView image, Rect box, const LevelTable& table);

}  // namespace yelm
