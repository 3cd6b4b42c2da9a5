/*
 * Holds the geometry and storage shared by barcode records. One table links each reading direction
 * to the number callers use for it and to the side where reading starts; the conversions and the
 * reading line all search it. Corners are put in order by first working out how far the labels
 * must turn and then turning them a quarter at a time. Lists of records are loaded from and saved
 * to a bag through one stored list.
 */
#include "records/barcodes.h"

#include "core/arithmetic.h"
#include "imaging/geometry/tetragon.h"
#include "records/stored_list.h"

namespace yelm {
namespace {

constexpr StoredList<BarcodeRecord> kBarcodes{"CBarcode.NumFound.Int", "CBarcode.BarInfo.Buffer"};

struct Direction {
  BarcodeOrientation orientation;
  int code;
  Side start;
};

// The codes and the flags do not run in the same order: code 2 is top to bottom with flag 4, and
// code 3 is right to left with flag 2. A cast cannot replace the lookup.
constexpr Direction kDirections[] = {{BarcodeOrientation::kLeftToRight, 1, Side::kLeft},
                                     {BarcodeOrientation::kTopToBottom, 2, Side::kTop},
                                     {BarcodeOrientation::kRightToLeft, 3, Side::kRight},
                                     {BarcodeOrientation::kBottomToTop, 4, Side::kBottom}};

// How many places the labels must move round the outline.
Turn RelabellingOf(const Tetragon& corners) {
  const auto& [top_left, top_right, bottom_left, bottom_right] = corners;
  // Flat means that the edge runs to the right at least as far as it drops. An edge that runs to
  // the left is flat only if it rises at least as far.
  const auto is_flat = [](Point from, Point to) { return to.x - from.x >= to.y - from.y; };
  const double top = std::min({top_left.y, top_right.y, bottom_left.y, bottom_right.y});
  if (top_left.y == top) {
    // With the top left corner highest at (0, 0), a top right at (10, 4) is flat and the labels
    // stay. At (4, 10) the edge is steep, so the side from bottom left to top left becomes the
    // top.
    const bool upright = top_right.y == top || (bottom_left.y != top && is_flat(top_left, top_right));
    return upright ? Turn::kNone : Turn::kThreeQuarters;
  }
  if (top_right.y == top)
    return bottom_right.y == top || is_flat(top_right, bottom_right) ? Turn::kQuarter : Turn::kNone;
  if (bottom_left.y == top) {
    return bottom_right.y != top && is_flat(bottom_left, top_left) ? Turn::kThreeQuarters : Turn::kHalf;
  }
  return is_flat(bottom_right, bottom_left) ? Turn::kHalf : Turn::kQuarter;
}

}  // namespace

BarcodeOrientation ConvertOrientationCodeToFlag(int code) {
  const auto* direction = std::ranges::find(kDirections, code, &Direction::code);
  return direction != std::end(kDirections) ? direction->orientation : static_cast<BarcodeOrientation>(code);
}

int ConvertFlagToOrientationCode(BarcodeOrientation orientation) {
  const auto* direction = std::ranges::find(kDirections, orientation, &Direction::orientation);
  return direction != std::end(kDirections) ? direction->code : static_cast<int>(orientation);
}

void SetBarcodeReadingLine(BarcodeRecord& barcode) {
  const auto* direction = std::ranges::find(kDirections, barcode.orientation, &Direction::orientation);
  // An unknown direction, or several bits together, has no starting side, so the reading line
  // keeps its old values.
  if (direction == std::end(kDirections)) return;
  const Segment start = SideOf(barcode.corners, direction->start);
  const Segment end = SideOf(barcode.corners, Opposite(direction->start));
  barcode.reading_start = Midpoint(start.from, start.to);
  barcode.reading_end = Midpoint(end.from, end.to);
}

PixelPoint BarcodeCentreOf(const Tetragon& corners) {
  const Point centre = CentreOf(corners);
  return {TruncToInt(centre.x), TruncToInt(centre.y)};
}

void OrderBarcodeCorners(Tetragon& corners) {
  // The value of the turn serves as the number of quarter steps, so the enumeration must count up
  // from zero.
  for (int quarters = static_cast<int>(RelabellingOf(corners)); quarters > 0; --quarters) {
    // Each label moves on to the next corner clockwise: the old top right becomes the top left.
    // All four old corners are read before any is replaced.
    corners = {corners.top_right, corners.bottom_right, corners.top_left, corners.bottom_left};
  }
}

namespace CBarcode {

BarcodeResults YRM_LoadResults(const AttributeStore& store, Bag bag) {
  BarcodeResults barcodes = kBarcodes.Load(store, bag);
  // The list in the store may be longer than a page is allowed, so the surplus at its end is
  // dropped.
  if (Count(barcodes) > kMaxBarcodes) barcodes.resize(kMaxBarcodes);
  return barcodes;
}

void YRM_SaveResults(AttributeStore& store, Bag bag, const BarcodeResults& barcodes) {
  kBarcodes.Save(store, bag, barcodes);
}

}  // namespace CBarcode
}  // namespace yelm
