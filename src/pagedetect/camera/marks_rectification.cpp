/*
 * Moves barcodes, text lines and corners along with a page as it is rectified. One pair of
 * functions sends points through the photo-to-upright map, which can fail, and the others apply
 * the placement of a RectificationTarget or clamp to the image.
 */
#include "pagedetect/camera/marks_rectification.h"

#include "pagegeom/maps/move_points.h"
#include "pagegeom/results/geometric_results.h"

namespace yelm {
namespace {

void MoveValidLines(TextLineList& text_lines, auto map) {
  for (TextLineRecord& line : text_lines.Lines) {
    if (line.valid) MovePoints(line, map);
  }
}

}  // namespace

Status MapBarcodesThroughRectification(const PhotoToUprightMap& map, BarcodeResults& barcodes) {
  for (BarcodeRecord& barcode : barcodes) {
    // Barcodes that are not accepted keep their photo coordinates.
    if (!barcode.accepted) continue;
    YELM_TRY(TryMovePoints(barcode, [&](Point point) { return MapPointThroughSides(map, point); }));
    // Derived from the moved points, so it has to follow the move.
    ComputeBarcodeOrientationCode(barcode);
  }
  return kOk;
}

Status MapTextLinesThroughRectification(const PhotoToUprightMap& map, TextLineList& text_lines) {
  for (TextLineRecord& line : text_lines.Lines) {
    if (line.valid) YELM_TRY(TryMovePoints(line, [&](Point point) { return MapPointThroughSides(map, point); }));
  }
  return kOk;
}

void ScaleOffsetBarcodes(const RectificationTarget& target, BarcodeResults& barcodes) {
  for (BarcodeRecord& barcode : barcodes) {
    // Chosen by external alone, whether or not the barcode was accepted.
    if (barcode.external) MovePoints(barcode, [&](Point point) { return target.Placed(point); });
  }
}

void ScaleOffsetTextLines(const RectificationTarget& target, TextLineList& text_lines) {
  MoveValidLines(text_lines, [&](Point point) { return target.Placed(point); });
}

void ScaleOffsetTetragon(const RectificationTarget& target, Tetragon& corners) {
  MovePoints(corners, [&](Point point) { return target.Placed(point); });
}

void ClampTextLinesToImage(Size image, TextLineList& text_lines) {
  // For a width of 100, 104.5 becomes 99 and -3 becomes 0. Taking the maximum last yields 0 even
  // for a length of 0.
  const auto clamped = [](double position, int length) { return std::max(0.0, std::min(position, length - 1.0)); };
  MoveValidLines(text_lines, [&](Point point) {
    return Point{clamped(point.x, image.width), clamped(point.y, image.height)};
  });
}

}  // namespace yelm
