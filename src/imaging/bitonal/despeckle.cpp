/*
 * Erases small black marks from a bitonal image by setting their bits, either through local tests
 * on whole bytes or by way of the connected components. The local paths share ForEachByteOfArea,
 * whose row margins let the tests read neighbouring rows without checks of their own. For
 * speckles, SpeckleCandidates narrows a byte to possible top-left pixels, one of the two tests
 * looks for black that goes on, and only then are rows y and y + 1 whitened. The image changes
 * while it is scanned downwards, so later rows see what earlier ones have removed.
 */
#include "imaging/bitonal/despeckle.h"

#include "imaging/bitonal/pixel_window.h"
#include "imaging/bitonal/run_painting.h"

namespace yelm {
namespace {

// Calls `visit` with the row and index of each byte of `area` that has black, sparing some rows at the top and
// bottom of the image.
template <typename Visit>
void ForEachByteOfArea(ImageView image, Rect area, int top_margin, int bottom_margin, Visit visit) {
  // The right edge counts as exclusive here: a right of 16 ends at byte 1, a right of 17 at byte
  // 2.
  const Span bytes{std::max(area.left, 0) / 8, (std::min(area.right, image.width()) + 7) / 8 - 1};
  for (int y = std::max(area.top, top_margin); y < std::min(area.bottom, image.height() - bottom_margin); ++y) {
    ForEachInkedByte(image.row(y), bytes, [&](int byte) { visit(y, byte); });
  }
}

// The pixels around a possible top-left pixel of a speckle. Beyond the bytes of the rows lies white.
class Surroundings {
 public:
  Surroundings(ImageView image, int x, int y) : rows_(image.row_table() + y), x_(x), end_(8 * image.row_bytes()) {}

  bool operator()(int dx, int dy) const { return x_ + dx >= 0 && x_ + dx < end_ && IsBlack(rows_[dy], x_ + dx); }

 private:
  // Starts at row y, so a negative dy reaches the rows above. Only x is checked; the margins in
  // ScanForSpeckles must cover every dy the tests use.
  const uint8_t* const* rows_;
  int x_;
  int end_;
};

// Both tests tell whether the black goes on beyond a speckle.
bool SpeckleTest8(const Surroundings& black) {
  // The left and the three upper neighbours are known to be white. Each of the other four, if
  // black, is followed to the pixels that would make the mark wider or taller than two. A 2x2
  // block passes as a speckle; black at both (1, 0) and (-1, 1) spans three columns and does not.
  return (black(1, 0) && (black(2, -1) || black(2, 0) || black(-1, 1) || black(2, 1))) ||
         (black(-1, 1) &&
          (black(-2, 0) || black(-2, 1) || black(1, 1) || black(-2, 2) || black(-1, 2) || black(0, 2))) ||
         (black(0, 1) && (black(-1, 2) || black(0, 2) || black(1, 2))) ||
         (black(1, 1) && (black(2, 0) || black(2, 1) || black(0, 2) || black(1, 2) || black(2, 2)));
}

// Black that touches only at a corner does not count: with (1, 1) black but (1, 0) and (0, 1)
// white the result is false.
bool SpeckleTest4(const Surroundings& black) {
  const bool below_right_goes_on = black(1, 1) && (black(2, 1) || black(1, 2));
  if (black(1, 0)) {
    const bool above_right_goes_on = black(1, -1) && (black(2, -1) || black(1, -2) || black(0, 1) || black(1, 1));
    if (black(2, 0) || above_right_goes_on || below_right_goes_on) return true;
  }
  const bool below_left_goes_on = black(-1, 1) && (black(-1, 2) || black(-2, 1) || black(1, 1) || black(1, 0));
  return black(0, 1) && (black(0, 2) || below_left_goes_on || below_right_goes_on);
}

// The pixels of a byte that have white to their left and above, and start a run and a column of at most two.
int SpeckleCandidates(ImageView image, int y, int byte, Connectivity connectivity) {
  const ByteWindow above(image.row(y - 1), byte, image.row_bytes());
  const ByteWindow row(image.row(y), byte, image.row_bytes());
  constexpr int kFirstSixPixels = 0xFC;
  // With kFour the second term only rejects early. SpeckleTest4 also finds black at (1, 0), (1,
  // -1) and (2, -1), so the two pixels outside the mask get the same verdict.
  const int joined = connectivity == Connectivity::kEight ? above.AnyOfThree()
                                                          : above(0) | (row(1) & above(1) & above(2) & kFirstSixPixels);
  // Raw image bits, in which 1 is white, whereas the windows have 1 for black. Given white above,
  // one white pixel in these two rows limits the column to two.
  const int not_tall = image.row(y + 1)[byte] | image.row(y + 2)[byte];
  return row(0) & ~row(-1) & ~(row(1) & row(2)) & ~joined & not_tall;
}

template <typename Removed>
void ScanForSpeckles(MutableImageView image, Connectivity connectivity, const Rect& area, Removed removed) {
  const bool eight = connectivity == Connectivity::kEight;
  const Span columns{0, 8 * image.row_bytes() - 1};
  // SpeckleTest8 looks one row up and SpeckleTest4 two; both look two rows down.
  ForEachByteOfArea(image, area, eight ? 1 : 2, 2, [&](int y, int byte) {
    ForEachPixelOf(SpeckleCandidates(image, y, byte, connectivity), byte, [&](int x) {
      const Surroundings surroundings(image, x, y);
      if (eight ? SpeckleTest8(surroundings) : SpeckleTest4(surroundings)) return;
      // A mark can reach one pixel to the left in its lower row. Clipping keeps the segment inside
      // the row when x is its first or last pixel.
      const Span three = Span{x - 1, x + 1}.ClippedTo(columns);
      WhitenRowSegment(image, y, three);
      WhitenRowSegment(image, y + 1, eight ? three : Span{x, x});
      removed(x, y);
    });
  });
}

}  // namespace

Status DespeckleBitonal(MutableImageView image, int size, Connectivity connectivity) {
  // A size of 0 or less also takes this path and removes nothing, since no box is that narrow.
  if (size != 1 && size != 2) return RemoveSmallComponents(image, std::array{Size{size, size}}, connectivity);
  (size == 1 ? RemoveIsolatedPixels : RemoveSpeckles)(image, connectivity, {});
  return kOk;
}

Status RemoveSmallComponents(MutableImageView image, std::span<const Size> sizes, Connectivity connectivity) {
  YELM_ASSIGN(const ComponentSet components, FindComponents(image, {.connectivity = connectivity}));
  for (const Component& component : components) {
    const auto fits = [&](Size size) { return component.width() <= size.width && component.height() <= size.height; };
    if (std::any_of(sizes.begin(), sizes.end(), fits)) PaintRunsWhite(component, image);
  }
  return kOk;
}

void RemoveIsolatedPixels(MutableImageView image, Connectivity connectivity, std::optional<Rect> area) {
  const bool eight = connectivity == Connectivity::kEight;
  const int margin = eight ? 1 : 2;
  ForEachByteOfArea(image, area.value_or(image.bounds()), margin, margin, [&](int y, int byte) {
    const ByteWindow row(image.row(y), byte, image.row_bytes());
    const auto lone = static_cast<uint8_t>(row(0) & ~row(-1) & ~row(1));
    if (lone == 0) return;
    const ByteWindow above(image.row(y - 1), byte, image.row_bytes());
    const ByteWindow below(image.row(y + 1), byte, image.row_bytes());
    // With kFour, bit_floor keeps the leftmost lone pixel: 0b01000100 becomes 0b01000000. If that
    // one has black above or below, nothing in the byte goes. Removal cannot change a later
    // decision, because a removed pixel had no black neighbour that could have counted it.
    image.row(y)[byte] |=
        eight ? lone & ~above.AnyOfThree() & ~below.AnyOfThree() : std::bit_floor(lone) & ~above(0) & ~below(0);
  });
}

void RemoveSpeckles(MutableImageView image, Connectivity connectivity, std::optional<Rect> area) {
  ScanForSpeckles(image, connectivity, area.value_or(image.bounds()), [](int, int) {});
}

int FillBitonalDefectsByTile(MutableImageView image, Connectivity connectivity, std::span<PointBox> tiles,
                             int tile_size, int tiles_per_row) {
  int count = 0;
  // The extra column brings in the last byte when the width is one more than a multiple of 8: with
  // 17 columns the right edge becomes 17 and the last byte 2.
  ScanForSpeckles(image, connectivity, image.bounds().Grown(1, 0), [&](int x, int y) {
    ++count;
    // With tiles of 100 and 5 to a row, a speckle at (103, 150) goes to tile 1 * 5 + 96 / 100 = 5.
    // The point itself is added unrounded, so it can lie beyond the columns of its tile.
    AddPointToBox(tiles[y / tile_size * tiles_per_row + (x & ~7) / tile_size], x, y);
  });
  return count;
}

}  // namespace yelm
