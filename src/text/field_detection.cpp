/*
 * Finds text lines by first building a bitonal image of the characters. GatherCharacters
 * thresholds the grey image step by step and paints into one page the components that have a
 * letter's shape and that the classifier reads with enough margin; the line finder then runs on
 * that page. This is done for dark print and, with the grey image inverted, again for light print.
 */
#include "text/field_detection.h"

#include "imaging/bitonal/run_painting.h"
#include "imaging/color/conversions.h"
#include "networks/candidates.h"
#include "networks/classifier.h"
#include "text/finder/text_finder.h"
#include "text/stroke_width.h"

namespace yelm {
namespace {

constexpr int kLastThreshold = 175;
constexpr int kThresholdStep = 6;
constexpr Span kCharacterHeights{15, 100};  // pixels; the same upper limit holds for widths
constexpr double kLeastMargin = 0.2;
constexpr CharacterShapeLimits kShapeLimits{.min_side = 1, .max_aspect = 6.0, .thin_ratio = 0.05, .min_ratio = 0.01};

bool HasCharacterShape(ImageView bitonal, const Component& component) {
  const int width = component.width();
  const int height = component.height();
  // The divisions are whole: a longer side of 70 asks for a stroke of 70 / 7 * 3 / 4 = 7, one of
  // 15 for 2 * 3 / 4 = 1. The width may be up to one and a half times the height.
  return kCharacterHeights.Contains(height) && width <= kCharacterHeights.last && 3 * height >= 2 * width &&
         IsCharacterComponent(bitonal, component, kShapeLimits) &&
         MeasureStrokeWidth(component) >= std::max(width, height) / 7 * 3 / 4;
}

Result<ClassScores> Classify(ImageView image, ImageView bitonal, const Rect& box, int threshold) {
  if (!IsSmallGlyph(box)) return ClassifyCharacter(bitonal, box, kGenericSlot, kGlyphAlone);
  YELM_ASSIGN(const Image glyph, ExtractGlyphImage(image, box, threshold));
  return ClassifyCharacter(glyph, glyph.bounds(), kGenericSlot, kGlyphAlone);
}

// The dark characters of `gray`; small ones are enlarged from `image`, which shows the same in any format.
Result<Image> GatherCharacters(ImageView image, ImageView gray) {
  // Accepted components add up here over the thresholds 1, 7, 13 and so on to 175, so a character
  // read at several of them shows their union.
  Image characters(gray.size(), PixelFormat::kBitonal, gray.resolution(), kWhite);
  for (int threshold = 1; threshold <= kLastThreshold; threshold += kThresholdStep) {
    const Image bitonal = ThresholdImage(gray, threshold);
    YELM_ASSIGN(const ComponentSet components, FindComponents(bitonal));
    for (const Component& component : components) {
      if (!HasCharacterShape(bitonal, component)) continue;
      YELM_ASSIGN(const ClassScores scores, Classify(image, bitonal, component.box, threshold));
      if (ReadingOf(scores).margin() > kLeastMargin) PaintRunsBlack(component, characters);
    }
  }
  return characters;
}

}  // namespace

Result<Vector<TextLineRecord>> RunIntelligentFieldDetection(ImageView image) {
  YELM_ASSIGN(const Image gray, ConvertImageToGray(image, kLuminanceWeights));
  Vector<TextLineRecord> lines;
  for (const bool light : {false, true}) {
    if (light) InvertImageBytes(gray);
    // Dark print must be gathered before the grey image is inverted in place. The second pass gets
    // `gray` for both arguments, since `image` still shows the print as light.
    YELM_ASSIGN(const Image characters, GatherCharacters(light ? ImageView(gray) : image, gray));
    TextLineList found;
    YELM_TRY(FindTextLines(characters, {.FindMPLines = 1, .Direction = 1, .UpsideDown = false}, found));
    for (TextLineRecord& line : found.Lines) lines.emplace_back(std::move(line)).Inverted = light;
  }
  return lines;
}

}  // namespace yelm
