/*
 * Draws a detection result over a colour copy of the scan and writes the copy as a BMP, so the
 * scan itself is never drawn on. The layers go down in a fixed order, later ones covering earlier
 * ones: margins and filler edges, edge points, the page outlines with their sides, then the
 * reference outline. SaveProfilerOverlay fills such an overlay from a detection's settings and
 * puts the path on the debug list once the image is written. WriteTestPatternPage stands apart and
 * shares only the BMP writer.
 */
#include "pagedetect/profiler/debug_images.h"

#include "core/platform.h"
#include "imagefiles/image_file.h"
#include "imaging/drawing/outlines.h"
#include "imaging/drawing/strokes.h"
#include "imaging/drawing/test_patterns.h"
#include "imaging/geometry/tetragon.h"

namespace yelm {
namespace {

constexpr Bgr kPointColour = {0, 0, 255};
constexpr Bgr kMarginColour = {255, 0, 255};
constexpr Bgr kReferenceColour = {0, 200, 255};
constexpr Bgr kFillerColour = {0, 160, 0};

// Size and resolution are carried over because DrawMargins later turns units into pixels with the
// resolution of the copy.
Image ColourCopy(ImageView image) {
  Image copy(image.size(), PixelFormat::kBgr, image.resolution());
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      uint8_t* to = copy.pixel(x, y);
      if (image.is_bitonal()) {
        // Bitonal pixels are tested through their row, since they have no byte each that pixel()
        // could give.
        to[0] = to[1] = to[2] = IsBlack(image.row(y), x) ? kBlack : kWhite;
      } else {
        // Grey has one sample a pixel, so index 0 is read for all three channels: 90 becomes 90,
        // 90, 90.
        for (int c = 0; c < 3; ++c) to[c] = image.pixel(x, y)[image.is_color() ? c : 0];
      }
    }
  }
  return copy;
}

void DrawMargins(MutableImageView image, const DetectionOverlay& overlay) {
  const PerSide<int> margins = MarginsInPixels(overlay.offsets, image.resolution());
  const Rect searched = image.bounds();
  DrawRectOutline(image,
                  {searched.left + margins.left, searched.top + margins.top, searched.right - margins.right,
                   searched.bottom - margins.bottom},
                  {0, kMarginColour});
  for (const Side side : kSides) {
    // Zero and negative values both mean that no filler edge is drawn at this side.
    if (overlay.correct[side] <= 0) continue;
    // Right and bottom are inclusive here, hence the "- 1". Each rectangle has equal opposite
    // sides and so collapses into a line along the image edge.
    const Rect edge = side == Side::kLeft    ? Rect{0, 0, 0, image.height() - 1}
                      : side == Side::kRight ? Rect{image.width() - 1, 0, image.width() - 1, image.height() - 1}
                      : side == Side::kTop   ? Rect{0, 0, image.width() - 1, 0}
                                             : Rect{0, image.height() - 1, image.width() - 1, image.height() - 1};
    DrawRectOutline(image, edge, {1, kFillerColour});
  }
}

void DrawEdgePoints(MutableImageView image, const DetectionOverlay& overlay) {
  for (const Side side : kSides) {
    for (const EdgePoint& point : overlay.boundary.sides[side]) {
      // Points with a negative label are not drawn.
      if (point.label < 0) continue;
      // The fraction goes before the shift is added, so each point moves by exactly the whole
      // shift: 10.7 with a shift of -12 gives -2, where truncating the sum of -1.3 would give -1.
      const PixelPoint at = {TruncToInt(point.x) + overlay.shift.x, TruncToInt(point.y) + overlay.shift.y};
      DrawSquareDot(image, at, {overlay.dot_half_size, kPointColour});
    }
  }
}

// The outline is taken by value because OffsetTetragon changes its argument in place; the
// overlay's own corners stay unshifted.
Tetragon Shifted(Tetragon outline, PixelPoint shift) {
  OffsetTetragon(outline, shift.x, shift.y);
  return outline;
}

}  // namespace

Status SaveDetectionOverlay(const char* path, const DetectionOverlay& overlay) {
  Image drawing = ColourCopy(overlay.image);
  DrawMargins(drawing, overlay);
  DrawEdgePoints(drawing, overlay);
  // The fits of the boundary describe its sides in the engine's working copy; these follow the outline itself.
  TetragonSides sides;
  // The sides come from the unshifted corner pair and are then moved once, by the same shift as
  // the outlines. Deriving them from shifted corners would move them twice.
  TetragonSidesFromCornerPair(overlay.page, sides);
  ShiftTetragonSides(sides, overlay.shift.x, overlay.shift.y);
  const Tetragon fitted = Shifted(overlay.page.first, overlay.shift);
  const Tetragon final_corners = Shifted(overlay.page.second, overlay.shift);
  DrawTetragon(drawing, OutlineStyle::kDetection,
               {.fitted_corners = fitted, .final_corners = final_corners, .curved_sides = &sides});
  if (overlay.reference.found) {
    DrawTetragonSides(drawing, Shifted(overlay.reference.second, overlay.shift), {0, kReferenceColour});
  }
  return WriteDumpBmpFile(path, drawing);
}

void ListDebugImage(const char* debug_list, const String& path) {
  // Append mode keeps the earlier entries and creates the list when it does not exist yet.
  const File list = OpenFile(debug_list, "a");
  if (list == nullptr) return;
  std::fprintf(list.get(), "%s\n", path.c_str());
}

Status SaveProfilerOverlay(const char* debug_list, const String& path, const ProfilerOverlay& overlay) {
  const Status written = SaveDetectionOverlay(path.c_str(), {.image = overlay.image,
                                                             .boundary = overlay.boundary,
                                                             .page = overlay.page,
                                                             .reference = {},
                                                             .correct = overlay.settings.filler.correct,
                                                             .offsets = overlay.settings.offsets,
                                                             .shift = {0, 0},
                                                             .dot_half_size = 2});
  // Listed only after a successful write, so that the list names no image that failed. The
  // returned status is that of the image alone.
  if (written.ok()) ListDebugImage(debug_list, path);
  return written;
}

Status WriteTestPatternPage(const char* path, int pattern) {
  // The size follows from kDpi, 8.5 * 200 = 1700 and 11 * 200 = 2200, so the two must change
  // together.
  constexpr Size kPage = {1700, 2200};  // 8.5 by 11 inches
  constexpr int kDpi = 200;
  constexpr SegmentPlacement kPlace = {.x = 1, .y = 1, .height = 0.5};
  Image page(kPage, PixelFormat::kGray, {kDpi, kDpi}, kWhite);
  YELM_TRY(DrawSegmentPattern(page, pattern, kPlace));
  return WriteDumpBmpFile(path, page);
}

}  // namespace yelm
