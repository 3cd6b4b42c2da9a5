// Where the digits of a card number stand along its band.
#pragma once

#include <optional>

#include "core/containers.h"
#include "core/geometry.h"

namespace yelm {

struct CardLayout {
  std::string_view pattern;  // "#" for a digit and a blank for a gap
  int start = 0;             // column
  double pitch = 0;

  double ColumnOf(int position) const { return start + position * pitch; }
};

// The layout that has the most ink under its digits and the least in its gaps. Nothing when the band is too short.
std::optional<CardLayout> FindCardLayout(std::span<const int> profile, int band_height);
// The columns of each position, after every group of digits has been moved onto its ink.
Vector<Span> PlaceCardCells(std::span<const int> profile, const CardLayout& layout);

}  // namespace yelm
