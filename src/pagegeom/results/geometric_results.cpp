/*
 * Applies one geometric move to everything recorded about a page: outlines, points, boxes and hole
 * sizes. The caller loads the results, picks a quarter turn, deskew, scale or shift, and saves
 * them again. Each move supplies small functions for outlines, points and pixels, and shared
 * walkers carry these through the records. Moves that change directions finish by deriving the
 * barcode orientations and hole slopes anew from the moved geometry.
 */
#include "pagegeom/results/geometric_results.h"

#include <cmath>

#include "imaging/geometry/tetragon.h"
#include "imaging/scaling/scaling.h"
#include "imaging/turning/point_turns.h"

namespace yelm {
namespace {

constexpr double kShortestReadingLine = 8;  // pixels

// Turning, scaling and shifting go through this list, while deskewing names its outlines itself
// because it leaves one out and treats another differently. A further corner set has to be
// considered in both places.
void ForEachCornerSet(PageDetectResults& page, auto visit) {
  for (Tetragon* corners : {&page.page, &page.use_page, &page.lms_current, &page.roi}) visit(*corners);
}

// A barcode's centre is the mean of its corners wherever they go; the anchor of one handed in by the caller stays at
// the origin, which says that it has none.
void MoveBarcodesAndLines(GeometricResults& results, auto move_outline, auto move_point, auto move_pixel) {
  // The outline function changes its argument in place, whereas the point and pixel functions
  // return the new position.
  for (BarcodeRecord& barcode : results.barcodes) {
    if (!barcode.valid) continue;
    move_outline(barcode.corners);
    // Must follow the move of the corners, from which it is taken.
    barcode.centre = BarcodeCentreOf(barcode.corners);
    if (!barcode.external) barcode.anchor = move_pixel(barcode.anchor);
    barcode.reading_start = move_point(barcode.reading_start);
    barcode.reading_end = move_point(barcode.reading_end);
  }
  for (TextLineRecord& line : results.text_lines.Lines) {
    move_outline(line.Corners);
    for (TextWord& word : line.Words) move_outline(word.Box);
  }
  for (GraphicLine& line : results.graphic_lines.lines) move_outline(line.corners);
}

// Visits boxes only; the centre of a hole has to be moved separately by the caller.
void ForEachBox(GeometricResults& results, auto visit) {
  for (ColorObject& object : results.color_objects.items) visit(object.box);
  for (HoleEntry& hole : results.holes.entries) visit(hole.box);
}

// Moves the two defining corners of each box, and the centres of the holes.
void MoveBoxes(GeometricResults& results, auto move_pixel) {
  // The other two corners are not looked at, so after a rotation the box is the one spanned by the
  // moved pair. This suits moves that keep left before right and top before bottom, and so quarter
  // turns do not use it.
  ForEachBox(results, [&](Rect& box) {
    const PixelPoint first = move_pixel(PixelPoint{box.left, box.top});
    const PixelPoint last = move_pixel(PixelPoint{box.right, box.bottom});
    box = {first.x, first.y, last.x, last.y};
  });
  for (HoleEntry& hole : results.holes.entries) hole.center = move_pixel(hole.center);
}

// Has to run last in a move, since it reads the moved reading lines and the moved page outline.
void UpdateDirections(GeometricResults& results) {
  for (BarcodeRecord& barcode : results.barcodes) {
    if (barcode.valid) ComputeBarcodeOrientationCode(barcode);
  }
  // Every hole gets the same slope, that of the left side of the page's outline.
  for (HoleEntry& hole : results.holes.entries) hole.side_slope = ComputeSidesFromCorners(results.page.page).left.b;
}

// For turns that exchange width and height. Barcodes are absent because their width follows the
// reading direction and not the x axis.
void SwapAxes(GeometricResults& results) {
  using enum TextOrientation;
  for (TextLineRecord& line : results.text_lines.Lines) {
    // A line whose orientation was never set stays that way.
    if (line.Orientation != kUnset) line.Orientation = line.Orientation == kHorizontal ? kVertical : kHorizontal;
  }
  for (HoleEntry& hole : results.holes.entries) std::swap(hole.half_width, hole.half_height);
}

}  // namespace

// The initialisers fill the members by position, so their order must be that of GeometricResults.
// The page's own results come from the side's bag, and all others from the image's bag.
GeometricResults LoadAllGeometricResults(const AttributeStore& store, Face face, Size image) {
  const Bag bag = GetImageBag(face);
  return {CSkwDet::YRM_LoadResults(store, GetSideBag(face), image),
          CBarcode::YRM_LoadResults(store, bag),
          CFindText::YRM_LoadResults(store, bag),
          CFindLines::YRM_LoadResults(store, bag),
          CDetectColorObjects::YRM_LoadResults(store, bag),
          CHoleDet::YRM_LoadResults(store, bag)};
}

// Must use the same bags as loading does, or the next load would not find what was saved. Only the
// page results are saved with the resolution.
void SaveAllGeometricResults(AttributeStore& store, Face face, const GeometricResults& results, Resolution resolution) {
  const Bag bag = GetImageBag(face);
  CSkwDet::YRM_SavePageDetectResults(store, GetSideBag(face), results.page, resolution);
  CBarcode::YRM_SaveResults(store, bag, results.barcodes);
  CFindText::YRM_SaveResults(store, bag, results.text_lines);
  CFindLines::YRM_SaveResults(store, bag, results.graphic_lines);
  CDetectColorObjects::YRM_SaveResults(store, bag, results.color_objects);
  CHoleDet::YRM_SaveResults(store, bag, results.holes);
}

void RotateAllResultsQuarterTurns(Turn turn, Size image, GeometricResults& results) {
  const auto turn_outline = [&](Tetragon& outline) { outline = MapTetragonQuarterTurn(outline, turn, image); };
  const auto turn_point = [&](Point point) { return MapPointQuarterTurn(point, turn, image); };
  const auto turn_pixel = [&](PixelPoint pixel) { return MapIntPointQuarterTurn(pixel, turn, image); };
  ForEachCornerSet(results.page, turn_outline);
  // Turning an outline also renames its corners to suit their new places. The inverse reordering
  // gives these four their former names back.
  results.page.lms_current = ReorderTetragonCorners(results.page.lms_current, Inverse(turn));
  MoveBarcodesAndLines(results, turn_outline, turn_point, turn_pixel);
  ForEachBox(results, [&](Rect& box) {
    // A quarter turn makes another corner the top left. Turning all four and taking the renamed
    // first and last keeps the box's edges in order.
    const auto [first, top_right, bottom_left, last] = MapTetragonQuarterTurn(ToTetragon(box), turn, image);
    box = {RoundToInt(first.x), RoundToInt(first.y), RoundToInt(last.x), RoundToInt(last.y)};
  });
  // The boxes were turned without MoveBoxes, which would have taken the centres along.
  for (HoleEntry& hole : results.holes.entries) hole.center = turn_pixel(hole.center);
  if (SwapsAxes(turn)) SwapAxes(results);
  UpdateDirections(results);
}

void DeskewAllResults(GeometricResults& results) {
  const RotatedRect& rect = results.page.deskew;
  const DeskewTransform transform{
      rect.Angle, {rect.ShiftX, rect.ShiftY}, rect.RotWidth, rect.DeskewType == kDeskewByShears};
  // Single points use the same angle and shift as the outlines, so that both land together.
  const Rotation rotation = Rotation::ByDegrees(transform.degrees, transform.shift);
  const auto rotate_outline = [&](Tetragon& outline) { outline = RotateTetragonCorners(transform, outline); };
  const auto rotate_pixel = [&](PixelPoint pixel) { return RotatePointRounded(rotation, pixel); };

  // The page's outline goes through a transform function of its own; the other outlines, including
  // those of text and lines, go through the rotation of corners.
  results.page.page = TransformTetragonCorners(transform, results.page.page);
  rotate_outline(results.page.lms_current);
  rotate_outline(results.page.roi);
  // Shears leave the outlines of barcodes as they are, and so their points too.
  MoveBarcodesAndLines(
      results, rotate_outline, [&](Point point) { return transform.by_shears ? point : RotatePoint(rotation, point); },
      [&](PixelPoint pixel) { return transform.by_shears ? pixel : rotate_pixel(pixel); });
  // Boxes and hole centres are rotated even when the deskew is done by shears, unlike the points
  // of barcodes.
  MoveBoxes(results, rotate_pixel);
  UpdateDirections(results);
}

void ScaleAllResults(double x_factor, double y_factor, GeometricResults& results) {
  const auto scale_pixel = [&](PixelPoint pixel) {
    return PixelPoint{RoundToInt(pixel.x * x_factor), RoundToInt(pixel.y * y_factor)};
  };
  ScalePageDetectCorners(x_factor, y_factor, results.page);
  MoveBarcodesAndLines(
      results, [&](Tetragon& outline) { ScaleTetragon(outline, x_factor, y_factor); },
      [&](Point point) {
        return Point{point.x * x_factor, point.y * y_factor};
      },
      scale_pixel);
  // The width of a barcode runs along its reading direction, and the height across it.
  for (BarcodeRecord& barcode : results.barcodes) {
    if (!barcode.valid) continue;
    // With factors of 0.5 across and 2 down, a barcode read downwards that is 100 wide becomes 200
    // wide, and its height is halved. An unknown orientation counts as horizontal. The orientation
    // is read as stored, so it must be current before scaling.
    const bool vertical = barcode.orientation == BarcodeOrientation::kTopToBottom ||
                          barcode.orientation == BarcodeOrientation::kBottomToTop;
    ScaleIntRounded(barcode.width, vertical ? y_factor : x_factor);
    ScaleIntRounded(barcode.height, vertical ? x_factor : y_factor);
  }
  MoveBoxes(results, scale_pixel);
  for (HoleEntry& hole : results.holes.entries) {
    ScaleIntRounded(hole.half_width, x_factor);
    ScaleIntRounded(hole.half_height, y_factor);
    // These have no axis of their own, so they follow the larger factor: 0.5 and 1 leave them
    // unchanged.
    ScaleIntRounded(hole.diameter, std::max(x_factor, y_factor));
    ScaleIntRounded(hole.extent, std::max(x_factor, y_factor));
  }
}

void ShiftAllResults(double dx, double dy, GeometricResults& results) {
  if (dx == 0 && dy == 0) return;
  // The pixel is a copy, so adding in place does not touch the record until the result is
  // assigned.
  const auto shift_pixel = [&](PixelPoint pixel) {
    AddRoundedInPlace(pixel.x, dx);
    AddRoundedInPlace(pixel.y, dy);
    return pixel;
  };
  ShiftPageDetectCorners(dx, dy, results.page);
  MoveBarcodesAndLines(
      results, [&](Tetragon& outline) { OffsetTetragon(outline, dx, dy); },
      [&](Point point) {
        return point + Point{dx, dy};
      },
      shift_pixel);
  MoveBoxes(results, shift_pixel);
}

void ScalePageDetectCorners(double x_factor, double y_factor, PageDetectResults& page) {
  ForEachCornerSet(page, [&](Tetragon& corners) { ScaleTetragon(corners, x_factor, y_factor); });
}

void ShiftPageDetectCorners(double dx, double dy, PageDetectResults& page) {
  ForEachCornerSet(page, [&](Tetragon& corners) { OffsetTetragon(corners, dx, dy); });
}

void ComputeBarcodeOrientationCode(BarcodeRecord& barcode) {
  using enum BarcodeOrientation;
  const Point run = barcode.reading_end - barcode.reading_start;
  // Both extents must be short: a run of (7, -7) is unknown, while (3, -20) is read from bottom to
  // top, since y grows downwards.
  if (std::abs(run.x) < kShortestReadingLine && std::abs(run.y) < kShortestReadingLine) {
    barcode.orientation = kUnknown;
  } else if (std::abs(run.x) >= std::abs(run.y)) {
    barcode.orientation = run.x > 0 ? kLeftToRight : kRightToLeft;
  } else {
    barcode.orientation = run.y > 0 ? kTopToBottom : kBottomToTop;
  }
}

}  // namespace yelm
