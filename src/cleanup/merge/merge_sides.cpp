/*
 * Builds one canvas from two faces: it settles the layout, computes all positions as plain
 * arithmetic, and only then allocates and draws. Positions are kept by place, first and second,
 * and are turned back into faces at the pasting step. The stacked arrangement reuses the
 * side-by-side arithmetic with the axes exchanged, so a change to the spacing there affects both.
 * Drawing goes from the background to the frames to the images, each covering part of what came
 * before.
 */
#include "cleanup/merge/merge_sides.h"

#include "imaging/color/conversions.h"
#include "imaging/drawing/pasting.h"
#include "records/page_detect_settings.h"

namespace yelm {
namespace {

// Index 0 is the left or upper image and index 1 the other, whichever face each holds. Without a
// frame the boxes keep the empty default of Rect.
struct Placement {
  Size canvas;
  std::array<Rect, 2> frames;
  std::array<PixelPoint, 2> origins;
};

MergeLayout ChooseLayout(const MergeSettings& settings, Size front) {
  if (settings.layout != MergeLayout::kAutomatic) return settings.layout;
  // Shorter side over longer side, so orientation does not matter: 2000 x 1970 gives 0.985, which
  // a tolerance of 0.02 counts as square. 1700 x 2200 gives 0.77 and, being upright, goes side by
  // side.
  const double ratio = static_cast<double>(std::min(front.width, front.height)) / std::max(front.width, front.height);
  const bool side_by_side =
      ratio > 1 - settings.square_tolerance ? settings.square_side_by_side : front.width < front.height;
  return side_by_side ? MergeLayout::kFrontLeft : MergeLayout::kFrontAbove;
}

// Each image is centred vertically. A frame is a pixel wider on the right and below.
Placement PlaceSideBySide(const std::array<Size, 2>& sizes, int gap, int frame) {
  Placement placement;
  // Widths of 1000 each with gap 40 and frame 10 give 2160. The images start at 50 and 1110, and
  // the second ends 50 short of the canvas edge, the same margin as on the left.
  placement.canvas = {sizes[0].width + sizes[1].width + 3 * gap + 4 * frame,
                      std::max(sizes[0].height, sizes[1].height) + 2 * (gap + frame)};
  int x = gap + frame;
  for (int i = 0; i < 2; ++i) {
    const int y = (placement.canvas.height - sizes[i].height) / 2;
    placement.origins[i] = {x, y};
    if (frame > 0) placement.frames[i] = Rect{x, y, x + sizes[i].width, y + sizes[i].height}.Grown(frame, frame);
    x += sizes[i].width + gap + 2 * frame;
  }
  return placement;
}

Placement PlaceStacked(const std::array<Size, 2>& sizes, int gap, int frame) {
  const auto swapped = [](Size size) { return Size{size.height, size.width}; };
  // Heights take the part of widths here, and the results are swapped back below, so the images
  // end up centred horizontally.
  Placement placement = PlaceSideBySide({swapped(sizes[0]), swapped(sizes[1])}, gap, frame);
  placement.canvas = swapped(placement.canvas);
  for (Rect& box : placement.frames) box = box.Transposed();
  for (PixelPoint& origin : placement.origins) std::swap(origin.x, origin.y);
  return placement;
}

// Called only for a face with fewer bits than the canvas. An empty result makes the caller paste
// the face as it is.
Image Deepened(ImageView image, PixelFormat format) {
  return image.is_bitonal() ? ExpandBitonalImage(image, format) : ExpandGrayToColor(image, format);
}

}  // namespace

Result<MergedSheet> MergeFrontBack(const MergeSettings& settings, PerFace<ImageView> faces) {
  using enum MergeLayout;
  const Resolution resolution = faces.front.resolution();
  const MergeLayout layout = ChooseLayout(settings, faces.front.size());
  // The range test relies on the order of the enumerators, with kAutomatic, already resolved by
  // now, in front of the four real layouts.
  if (faces.back.resolution() != resolution || layout < kFrontLeft || layout > kBackAbove) return kInvalidParameter;
  const PixelFormat format = (faces.back.bits() > faces.front.bits() ? faces.back : faces.front).format();

  const auto pixels = [&](int width) {
    // The horizontal resolution scales the vertical distances too. Negative settings count as 0.
    return std::max(0, settings.prorate ? UnitsToPixels(width, resolution.x) : width);
  };
  const Face first = layout == kFrontLeft || layout == kFrontAbove ? Face::kFront : Face::kBack;
  const auto place = layout == kFrontLeft || layout == kBackLeft ? PlaceSideBySide : PlaceStacked;
  const Placement placement = place({faces[first].size(), faces[Opposite(first)].size()}, pixels(settings.gap),
                                    settings.framed ? pixels(settings.frame_width) : 0);

  MergedSheet sheet{Image(placement.canvas, format, resolution, settings.fill.color[kBlue])};
  PaintBox(sheet.image, sheet.image.bounds(), settings.fill);
  // A frame's box spans the area of its image as well, so the frames must be painted before the
  // images are pasted.
  for (const Rect& box : placement.frames) PaintBox(sheet.image, box, settings.frame);
  for (const Face face : kFaces) {
    const Image deepened = faces[face].bits() < BitsOf(format) ? Deepened(faces[face], format) : Image();
    const PixelPoint origin = placement.origins[face == first ? 0 : 1];
    YELM_TRY(PasteImage(deepened.empty() ? faces[face] : ImageView(deepened), sheet.image, origin.x, origin.y));
    sheet.offsets[face] = origin;
  }
  return sheet;
}

}  // namespace yelm
