/*
 * Turns one box of a page into a black and white zone image, and builds line records for labels.
 * BinarizeZoneBox copies the box to grey, lightens it if it is dark, has it binarized, cuts it
 * back to the box's size, and only then drops other inks and inverts. The steps share the
 * coordinates of the box, with its corner at 0, 0.
 */
#include "zones/bitonal/zone_page.h"

#include "binarize/thresholding/page_binarizer.h"
#include "imaging/color/color_distance.h"
#include "imaging/filters/tone_curves.h"
#include "zones/zone_ink.h"

namespace yelm {
namespace {

// The binarizer gives up adapting to a much smaller image.
constexpr int kMinBinarizedSide = 48;
constexpr int kBrightPercent = 6;
constexpr int kDarkZoneLevel = 128;
constexpr int kNeutralTone = 36;

// A small box is extended by repeating its last row and column.
Image GrayZone(ImageView page, const Rect& box, GrayWeights weights) {
  const Size size{std::max(box.width(), kMinBinarizedSide), std::max(box.height(), kMinBinarizedSide)};
  Image gray = Image::Uninitialised(size, PixelFormat::kGray, page.resolution());
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      // In a box 20 pixels wide, columns 20 to 47 repeat its last one.
      gray.row(y)[x] = weights.GrayOf(page.pixel(std::min(box.left + x, box.right), std::min(box.top + y, box.bottom)));
    }
  }
  return gray;
}

// Levels are counted only in `area`, so that the repeated rows and columns do not weigh in, but
// the whole image is adjusted.
void LightenDarkZone(MutableImageView gray, const Rect& area) {
  ChannelCounts counts{};
  CountChannelLevels(gray, area, counts);
  const int bright = HighLevelAfter(counts[0], (area.area() * kBrightPercent - 1) / 100).value_or(kWhite);
  // A bright level of 98 gives (128 - 98) / 3 + 36 = 46 against the neutral 36. From 128 up the
  // image stays as it is.
  if (bright < kDarkZoneLevel) AdjustToneByLevels(gray, (kDarkZoneLevel - bright) / 3 + kNeutralTone, kNeutralTone);
}

void DropForeignInk(const BitonalZone& zone, int color) {
  for (int y = 0; y < zone.box.height(); ++y) {
    for (int x = 0; x < zone.box.width(); ++x) {
      // Page pixels are offset by the box's corner, while the bitonal image starts at 0, 0. Each
      // pixel is read as a colour, so the page must have colour channels.
      const Bgr pixel = ColorAt(zone.page.pixel(zone.box.left + x, zone.box.top + y));
      if (IsForeignInkPixel(pixel, color)) SetWhite(zone.bitonal.row(y), x);
    }
  }
}

}  // namespace

// The box must lie within the page, as it is not clipped here. If binarizing fails, its status is
// returned.
Result<BitonalZone> BinarizeZoneBox(const ZonePage& page, const Rect& box, const ZoneSettings& zone, int color) {
  const Rect area = BoundsOf(box.size());
  const Image gray = GrayZone(page.image, box, zone.weights);
  LightenDarkZone(gray, area);
  YELM_ASSIGN(BinarizedPage binarized, BinarizePageImage(page.setup, gray, {ToTetragon(area)}));
  // Removes the padding of small boxes, so that the image matches the box again.
  binarized.bitonal.CropInPlace(area);
  BitonalZone result{page.image, box, std::move(binarized.bitonal)};
  if (color == kRedInk) DropForeignInk(result, color);
  // Has to come after DropForeignInk, which erases by setting pixels white; in an inverted image
  // that would add print instead.
  if (zone.Invert) InvertImageBytes(result.bitonal);
  return result;
}

TextLineRecord MakeLabelledLine(const ZoneLineSettings& settings, const String& label, const Rect& box) {
  TextLineRecord line{.Label = label,
                      .Corners = ToTetragon(box),
                      .StrokeWidth = -1,
                      .MaxCharHeight = -1,
                      .Orientation = TextOrientation::kHorizontal,
                      .Type = TextLineType::kMachinePrint};
  // Without recognition the template and the network keep their defaults.
  if (settings.LineLabelRecognize) {
    line.FieldTemplate = settings.LineLabelTemplate;
    line.NetworkIndex = settings.LineLabelNetwork;
  }
  return line;
}

}  // namespace yelm
