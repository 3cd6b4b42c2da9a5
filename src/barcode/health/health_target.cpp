/*
 * Finds the health target on a scanned page and fills in the results for it. A short search of the
 * top of the page comes first, and without a label there the results stay untouched. A bitonal
 * page is only reported as such, while a grey or colour one is searched again from its four edges.
 * The text and threshold of the first top label then steer the search for the thick lines, which
 * go on to the roller measurement together with the label widths.
 */
#include "barcode/health/health_target.h"

#include <cmath>

#include "barcode/health/column_levels.h"
#include "barcode/health/label_reader.h"
#include "barcode/health/rollers.h"
#include "core/arithmetic.h"
#include "imaging/turning/quarter_turns.h"

namespace yelm {
namespace {

constexpr int kShortestTarget = 7;  // inches
constexpr double kShortSide = 8;    // inches of a page that can hold all four labels
constexpr double kLongSide = 10.5;
constexpr int kUprightHeight = 11;

constexpr uint8_t kThresholds[] = {128, 80, 176, 96, 160, 64, 192};
// Every first page is searched, so that search is kept short.
constexpr int kQuickThresholds = 3;

// Without the rows with which a scanner pads the length of a page.
ImageView TrimUniformBottomRows(ImageView image) {
  const int reference = image.row(image.height() - 1)[0];
  const int tolerance = image.is_bitonal() ? 0 : 5;
  // Bitonal rows are compared by whole bytes, which must be equal. In other images the first
  // channel of every eighth pixel must come within 5 of the reference.
  const int bytes = image.is_bitonal() ? image.width() / 8 : image.row_bytes();
  const int step = image.is_bitonal() ? 1 : 8 * image.channels();
  for (int y = image.height() - 1; y > 0; --y) {
    for (int i = 0; i < bytes; i += step) {
      if (std::abs(image.row(y)[i] - reference) > tolerance) return image.Rows({0, y - 1});
    }
  }
  // No row below the first differs. The height of 0 then fails the length check in
  // AnalyzeHealthTarget before a label is looked for.
  return {};
}

HealthLabel LocateHealthTarget(const HealthSettings& settings, ImageView image) {
  const int depth = ScaleToResolution(settings.TopInchsToCheck, image.y_dpi(), 1);
  return ReadHealthTargetLabel(settings, image,
                               {.rows = {0, depth - 1}, .thresholds = std::span(kThresholds).first(kQuickThresholds)});
}

// Each is read from its edge of the page inwards; the left and right ones in the page turned by a quarter.
PerSide<HealthLabel> LocateHealthTargetFrame(const HealthSettings& settings, ImageView image) {
  const auto upper = [&](ImageView page) {
    return ReadHealthTargetLabel(settings, page, {{0, page.height() / 2 - 1}, kThresholds});
  };
  const auto lower = [&](ImageView page) {
    return ReadHealthTargetLabel(settings, page, {{page.height() / 2, page.height() - 1}, kThresholds, true});
  };
  // The turn puts the right edge of the page on top and the left edge at the bottom, so the left
  // label is the one read from the last row up.
  const Image turned = RotateImage90(image);
  return {.left = lower(turned), .right = upper(turned), .top = upper(image), .bottom = lower(image)};
}

// From the outer edge of each label to that of the opposite one.
Rect AreaWithin(const PerSide<HealthLabel>& labels, ImageView image) {
  // Rows of the turned page count the columns from the right: in a page 2550 wide, a left label
  // whose last row is 2500 starts the area at column 50.
  return Rect{image.width() - labels.left.rows.last, labels.top.found ? labels.top.rows.first : 0,
              image.width() - labels.right.rows.first, labels.bottom.rows.last}
      .ClippedTo(image.bounds());
}

int ReasonsForMissingLabels(const HealthSettings& settings, ImageView image) {
  const auto holds = [&](double width, double height) {
    return image.width() >= std::trunc(width * image.x_dpi()) && image.height() >= std::trunc(height * image.y_dpi());
  };
  const bool too_small = !holds(kShortSide, kLongSide) && !holds(kLongSide, kShortSide);
  const bool too_coarse = std::min(image.x_dpi(), image.y_dpi()) < settings.MinAllowedDPI;
  return kHealthLabelsMissing | (too_small ? kHealthImageTooSmall : 0) | (too_coarse ? kHealthResolutionTooLow : 0);
}

bool IsPortrait(const HealthSettings& settings, ImageView image, std::string_view label) {
  // Rounds to the nearest inch: at 300 dpi 3150 rows make 11 and count as upright, 3149 make 10.
  // The height matters only for the fixed text.
  const int inches = (image.height() + image.y_dpi() / 2) / image.y_dpi();
  return label == settings.BarcodeStringPortrait || (label == BarcodeStringFixed && inches >= kUprightHeight);
}

Status MeasureHealthTarget(const HealthSettings& settings, ImageView image, const HealthLabel& top_label,
                           HealthResults& results) {
  const PerSide<HealthLabel> labels = LocateHealthTargetFrame(settings, image);
  // The top label alone does not make a target; one of the other three must be read too.
  results.FoundHealthTarget = labels.bottom.found || labels.left.found || labels.right.found;
  if (!results.FoundHealthTarget) return kOk;
  if (!labels.bottom.found || !labels.left.found || !labels.right.found) {
    results.AnalysisStatus = ReasonsForMissingLabels(settings, image);
    return kOk;
  }

  const bool portrait = IsPortrait(settings, image, top_label.text);
  YELM_ASSIGN(const ThickLines lines, FindHealthTargetLines(settings, image, top_label.threshold, portrait));
  if (lines.width < ScaleToResolution(settings.ThickLineWidth / 2, image.x_dpi(), kHealthReferenceDpi)) {
    results.DataValidStatus |= kHealthLinesMissing;
  } else {
    // The top label is not required above, so its width may be 0 here, which the roller
    // measurement reports as missing data.
    const PerSide<double> widths{labels.left.mean_width, labels.right.mean_width, labels.top.mean_width,
                                 labels.bottom.mean_width};
    MeasureHealthTargetRollers(settings, image, lines, widths, results);
  }
  MeasureHealthTargetScores(settings, image, top_label.threshold, AreaWithin(labels, image), results);
  return kOk;
}

}  // namespace

Status AnalyzeHealthTarget(const HealthSettings& settings, ImageView image, HealthResults& results) {
  if (image.x_dpi() <= 0 || image.y_dpi() <= 0) return kBadResolution;
  if (image.empty()) return kBadSize;
  const ImageView page = TrimUniformBottomRows(image);
  // At 300 dpi 2100 rows are enough and 2099 are not, since 2099 / 7 gives 299.
  if (page.height() / kShortestTarget < image.y_dpi()) return kOk;
  const HealthLabel label = LocateHealthTarget(settings, page);
  if (!label.found) return kOk;
  if (!page.is_bitonal()) return MeasureHealthTarget(settings, page, label, results);
  results.FoundHealthTarget = true;
  results.DataValidStatus = kHealthImageBitonal;
  return kOk;
}

}  // namespace yelm
