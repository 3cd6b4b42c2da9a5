/*
 * Narrows the components of a page down to character candidates in two stages. The page is first
 * made bitonal if it is not already, its components are tested for size, slant and crossings, and
 * the survivors become glyph grids that one or two networks score. The shape tests read only the
 * bitonal band, while a small glyph goes back to the grey or colour pixels to keep its detail.
 * Boxes are collected in the order of the components, separately for each network.
 */
#include "networks/candidates.h"

#include <cstdlib>

#include "core/arithmetic.h"
#include "imaging/scaling/scaling.h"

namespace yelm {
namespace {

constexpr int kReferenceDpi = 200;

// Only the horizontal resolution counts. Areas are scaled twice because they grow with the square
// of it: at 400 dpi a minimum side of 11 becomes 22, and a minimum of 20 pixels becomes 80.
bool HasCharacterSize(ImageView image, const Component& component, const CharacterShapeLimits& limits) {
  const auto scaled = [&](int length) { return MulDiv(length, image.x_dpi(), kReferenceDpi); };
  const int shorter = std::min(component.width(), component.height());
  const int longer = std::max(component.width(), component.height());
  // A whole percentage, rounded down, so a fill of 4.9% counts as 4 and fails a lower limit of 4.
  const int64_t fill = component.pixelCount * int64_t{100} / component.box.area();
  return component.pixelCount >= scaled(scaled(limits.min_pixels)) && shorter >= scaled(limits.min_side) &&
         static_cast<double>(longer) / shorter <= limits.max_aspect &&
         longer <= std::max(image.width(), image.height()) / std::max(1, limits.size_divisor) &&
         fill > limits.min_fill && fill < limits.max_fill;
}

// Hatching and scratches are thin and slanted; the thin strokes of print are upright or level.
bool IsStrayStroke(const PrincipalAxis& axis, const CharacterShapeLimits& limits) {
  if (axis.moment_ratio < limits.min_ratio) return true;
  // The distance from the nearest diagonal, from -45 to 44. 50 degrees gives 410 % 90 - 45 = 5,
  // which is slanted; 90 degrees gives -45, which is upright. Adding 360 first keeps the remainder
  // of a negative angle from being negative.
  const int from_diagonal = (TruncToInt(axis.degrees) + 360) % 90 - 45;
  return axis.moment_ratio < limits.thin_ratio && std::abs(from_diagonal) < limits.angle_tolerance;
}

// White outside the spans, if there are any.
Image ThresholdSpans(ImageView image, std::span<const Span> row_spans, int threshold) {
  Image dark(image.size(), PixelFormat::kBitonal, image.resolution(), kWhite);
  const Span whole_row = image.bounds().columns();
  // Rows beyond the last span stay white.
  const int row_count = row_spans.empty() ? image.height() : std::min(image.height(), Count(row_spans));
  for (int y = 0; y < row_count; ++y) {
    const Span columns = row_spans.empty() ? whole_row : row_spans[y].ClippedTo(whole_row);
    uint8_t* row = dark.row(y);
    for (int x = columns.first; x <= columns.last; ++x) {
      if (IsDarkerThan(image, x, y, threshold)) SetBlack(row, x);
    }
  }
  return dark;
}

Result<GlyphGrid> GlyphOf(ImageView image, ImageView band, const Rect& box, int threshold) {
  if (image.is_bitonal() || !IsSmallGlyph(box)) return NormalizeBitonalGlyph(band, box);
  // The enlarged image holds nothing but the glyph, so its whole bounds replace the box.
  YELM_ASSIGN(const Image enlarged, ExtractGlyphImage(image, box, threshold));
  return NormalizeBitonalGlyph(enlarged, enlarged.bounds());
}

}  // namespace

bool IsCrossedMoreThan(const ComponentCrossings& crossings, int limit) {
  // The third is rounded down: of 20 rows, 7 must exceed the limit.
  return crossings.RowsAbove(limit) > Count(crossings.rows) / 3 ||
         crossings.ColumnsAbove(limit) > Count(crossings.columns) / 3;
}

CharacterShapeLimits SimpleCharacterLimits(const CharacterShapeSettings& shape) {
  return {.crossing_limit = shape.Max_Transitions_Simple,
          .min_side = shape.Min_Width_Height,
          .max_fill = shape.Max_Blackness_Perc,
          .min_fill = shape.Min_Blackness_Perc,
          .size_divisor = shape.Max_Comp_Page_Ratio,
          .min_pixels = shape.Min_Pixels,
          .angle_tolerance = shape.Thr_Angle_Dev_45,
          .max_aspect = shape.Max_WH_HW_Ratio,
          .thin_ratio = shape.Aspect_Ratio_Allow,
          .min_ratio = shape.Aspect_Ratio_Kill};
}

bool IsCharacterComponent(ImageView image, const Component& component, const CharacterShapeLimits& limits) {
  // The size test needs only figures the component already carries, so it runs first and spares
  // most of the work on specks.
  return HasCharacterSize(image, component, limits) && !IsStrayStroke(ComputeComponentOrientation(component), limits) &&
         !IsCrossedMoreThan(CountComponentCrossings(component, image), limits.crossing_limit);
}

Result<Image> ExtractGlyphImage(ImageView image, const Rect& box, int threshold) {
  if (image.is_bitonal() || !IsSmallGlyph(box)) return kInvalidParameter;
  const Image cut = CopyImageRect(image, box);
  if (cut.empty()) return kDegenerate;
  // A longer side of up to 9 pixels is tripled, one of 10 to 19 doubled, so 9 becomes 27 and 10
  // becomes 20.
  const bool tiny = std::max(box.width(), box.height()) < kGlyphSide / 2;
  YELM_ASSIGN(const Image enlarged, tiny ? EnlargeImageThreeTimes(cut) : EnlargeImageTwice(cut));
  return ThresholdSpans(enlarged, {}, threshold);
}

Result<CharacterCandidates> FindCharacterCandidates(ImageView image, const CandidateSearch& search) {
  YELM_ASSIGN(const NetworkTable* table, NetworkSlotTable());
  const Image thresholded = image.is_bitonal() ? Image() : ThresholdSpans(image, search.row_spans, search.threshold);
  // The view borrows the pixels of `thresholded`, which therefore has to live as long as the band
  // is used.
  const ImageView band = image.is_bitonal() ? image : ImageView(thresholded);
  YELM_ASSIGN(const ComponentSet components, FindComponents(band));

  CharacterCandidates found;
  for (const Component& component : components) {
    if (!IsCharacterComponent(band, component, {.min_side = search.min_side})) continue;
    YELM_ASSIGN(const GlyphGrid glyph, GlyphOf(image, band, component.box, search.threshold));
    const auto ask = [&](int slot, double margin, Vector<Rect>& boxes) {
      // A full list is skipped before the network runs. A slot without a usable network yields a
      // blank reading, which adds no box.
      if (slot <= 0 || Count(boxes) >= search.capacity) return;
      const CharacterReading reading = ReadingOf(EvaluateNetwork(glyph, *table, slot, kFourTurns));
      if (reading.best == 'M' && reading.margin() > margin) boxes.push_back(component.box);
    };
    ask(search.first_slot, search.first_margin, found.first);
    ask(search.second_slot, search.second_margin, found.second);
  }
  return found;
}

}  // namespace yelm
