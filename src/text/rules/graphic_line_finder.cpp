/*
 * Finds rules in both directions with a single row-wise search, by giving it the page and a
 * transposed copy. Each search needs the long strokes of the other direction, so both views are
 * built before either starts, and both finish before short lines are promoted. The lines then
 * become a mask in page coordinates, which selects the pixels to label and, on request, to whiten.
 */
#include "text/rules/graphic_line_finder.h"

#include <cstring>

#include "core/arithmetic.h"
#include "imaging/bitonal/run_painting.h"
#include "imaging/turning/quarter_turns.h"
#include "records/index_image.h"
#include "text/rules/line_mask.h"
#include "text/rules/rule_search.h"

namespace yelm {
namespace {

Result<Image> BuildLineMask(const RuleView& horizontal, const RuleView& vertical, const FindLinesSettings& settings) {
  Image mask(horizontal.image.size(), PixelFormat::kBitonal, horizontal.image.resolution(), kWhite);
  // Stitching looks for ink outside the mask, so the fringes of both directions must be in it by
  // then, or rough edges would pass for strokes. Dashes come last because they are sought among
  // the ink that is still unmasked.
  for (const RuleView* view : {&horizontal, &vertical}) {
    PaintLongLines(*view, mask);
    AddLineFringes(*view, ScaleToResolution(settings.FringeThickness, mask.x_dpi(), 300), mask);
  }
  if (settings.StitchLines) {
    StitchAcrossLines(horizontal, mask);
    StitchAcrossLines(vertical, mask);
  }
  YELM_TRY(CompleteBrokenLines(horizontal, vertical, settings, mask));
  YELM_TRY(CompleteBrokenLines(vertical, horizontal, settings, mask));
  return mask;
}

// Calls `paint` for the mask's runs, as far as the target has the same rows and columns.
void PaintThroughMask(ImageView mask, ImageView target, auto paint) {
  for (int y = 0; y < std::min(mask.height(), target.height()); ++y) {
    ForEachBlackRun(mask.row(y), std::min(mask.width(), target.width()), [&](Span run) { paint(y, run); });
  }
}

}  // namespace

Result<Vector<GraphicLine>> FindGraphicLines(ImageView image, const FindLinesSettings& settings, MutableImageView page,
                                             MutableImageView index_image) {
  Vector<GraphicLine> lines;
  // Tested before the format, so without a direction even an image that is not bitonal gives an
  // empty list.
  if ((settings.Direction & 3) == 0) return lines;
  if (!image.is_bitonal()) return kInvalidParameter;

  const Image transposed = RotateQuarterAndFlip(image);
  YELM_ASSIGN(RuleView horizontal, MakeRuleView(image, Axis::kHorizontal, settings));
  YELM_ASSIGN(RuleView vertical, MakeRuleView(transposed, Axis::kVertical, settings));
  FindRules(horizontal, vertical, settings);
  FindRules(vertical, horizontal, settings);
  // The horizontal lines come second and can lean on vertical ones promoted just before, but not
  // the other way round.
  PromoteConnectingLines(vertical, horizontal, settings);
  PromoteConnectingLines(horizontal, vertical, settings);
  for (const RuleView* view : {&horizontal, &vertical}) {
    for (const FoundLine& line : view->lines) lines.push_back({ToTetragon(view->OnPage(line.box)), line.thickness});
  }
  if (lines.empty()) return lines;

  YELM_ASSIGN(const Image mask, BuildLineMask(horizontal, vertical, settings));
  PaintThroughMask(mask, index_image, [&](int y, Span run) {
    std::memset(index_image.pixel(run.first, y), kGraphicLineLabel, run.length());
  });
  if (settings.RemoveLines) PaintThroughMask(mask, page, [&](int y, Span run) { WhitenRowSegment(page, y, run); });
  return lines;
}

}  // namespace yelm
