/*
 * Judges the connected marks of a page as hand or machine print, lets neighbours correct one
 * another, and turns the remaining hand print into text lines and labelled pixels. The order in
 * ClassifyPrintType matters: the neighbour search needs the judged states, smoothing needs the
 * links, and building the regions changes states once more before pixels are painted. The records
 * point into the component set and to one another, so both collections must stay in place until
 * the end.
 */
#include "text/print_type/print_type.h"

#include <cstdlib>

#include "core/arithmetic.h"
#include "imaging/bitonal/run_painting.h"
#include "networks/evaluator.h"
#include "networks/network_tables.h"
#include "text/print_type/neighbour_links.h"
#include "text/print_type/signatures.h"
#include "text/print_type/state_smoothing.h"

namespace yelm {
namespace {

using enum PrintTypeState;

constexpr int kMaxStrokeFill = 29;  // percent; a long mark that is fuller is a bar, not a stroke
constexpr int kSignatureScore = 100;

// Squares along a mark that is too long or tangled to be judged whole.
Vector<Rect> WindowsOver(const Rect& box, bool stacked) {
  const Rect strip = stacked ? box.Transposed() : box;
  const int side = strip.height();
  const int count = DivideRoundingUp(strip.width(), side);
  // A strip 100 long and 30 high gets 4 windows. The step is 70 / 3 rounded up, 24, so they
  // overlap, and the last start, 72, is pulled back to fit the strip's end. A single window needs
  // no step, and the test also avoids a division by zero.
  const int step = count < 2 ? 0 : DivideRoundingUp(strip.width() - side, count - 1);
  Vector<Rect> windows;
  for (int i = 0; i < count; ++i) {
    const int left = std::min(strip.left + i * step, strip.right - side);
    const Rect window{left, strip.bottom - side, left + side, strip.bottom};
    windows.push_back(stacked ? window.Transposed() : window);
  }
  return windows;
}

// Judges one mark at a time, by its shape and then by the network.
class Judge {
 public:
  Judge(const MpHpSettings& settings, ImageView page, const NetworkTable& networks)
      : settings_(settings),
        page_(page),
        networks_(networks),
        stage_(page.size(), PixelFormat::kBitonal, page.resolution(), kWhite) {}

  PrintTypeState StateOf(PrintTypeComponent& mark) const {
    const Component& component = *mark.component;
    const int longer_side = std::max(mark.box.width(), mark.box.height());
    const int size_limit = std::max(page_.width(), page_.height()) / settings_.page_ratio;
    if (component.pixelCount < settings_.min_pixels || longer_side < settings_.min_size) return kNotJudged;
    if (longer_side > size_limit) return kTooLarge;
    const int64_t fill = int64_t{component.pixelCount} * 100 / mark.box.area();
    // A mark exactly at the size limit becomes too large instead of badly filled, which closes it
    // to its neighbours' verdicts during smoothing.
    if (fill >= settings_.max_fill || fill <= settings_.min_fill)
      return longer_side == size_limit ? kTooLarge : kBadFill;

    const PrincipalAxis axis = ComputeComponentOrientation(component);
    if (axis.moment_ratio < settings_.axis_ratio_to_reject || IsBoxFrameComponent(component)) return kLineOrFrame;
    // Degrees from the nearest diagonal: 50 gives 410 % 90 - 45 = 5, -40 gives 5 as well, and 0
    // gives 45. The default ratios are equal, so with them the test below never applies.
    const int off_diagonal = std::abs((TruncToInt(axis.degrees) + 360) % 90 - 45);
    if (axis.moment_ratio < settings_.axis_ratio_to_allow && off_diagonal < settings_.angle_deviation)
      return kNotJudged;
    return AskNetwork(mark, fill);
  }

 private:
  PrintTypeState AskNetwork(PrintTypeComponent& mark, int64_t fill) const {
    const Rect& box = mark.box;
    const ComponentCrossings crossings = CountComponentCrossings(*mark.component, page_);
    // Kept for the signature test. A mark turned away before this point keeps 0 and cannot pass
    // that test on its own.
    mark.complex_rows = crossings.RowsAbove(settings_.complex_transitions);
    const bool tangled =
        mark.complex_rows > box.height() / 3 || crossings.ColumnsAbove(settings_.complex_transitions) > box.width() / 3;
    const bool elongated =
        std::max(box.width(), box.height()) > settings_.max_elongation * std::min(box.width(), box.height());
    if (!tangled && elongated && fill > kMaxStrokeFill) return kElongated;

    const bool whole = !tangled && !elongated;
    // Without the network a whole mark counts as not judged, which hides it from the neighbour
    // search, while a tangled or elongated one stays visible as unsure.
    if ((settings_.network_mask & SlotBit(kPrintTypeSlot)) == 0) return whole ? kNotJudged : kUnsure;
    if (whole) return Verdict(*mark.component, {box});
    // Compares shares without dividing. In a box 100 wide and 400 high, 40 busy rows and 30 busy
    // columns give 4000 < 12000, so the windows are stacked from top to bottom.
    const bool stacked = crossings.RowsAbove(settings_.simple_transitions) * box.width() <
                         crossings.ColumnsAbove(settings_.simple_transitions) * box.height();
    return Verdict(*mark.component, WindowsOver(box, stacked));
  }

  PrintTypeState Verdict(const Component& component, const Vector<Rect>& windows) const {
    PaintRunsBlack(component, stage_);
    double hand_lead = 0;
    for (const Rect& window : windows) {
      const ClassScores scores = EvaluateNetwork(NormalizeGlyph(stage_, window), networks_, kPrintTypeSlot,
                                                 {Variants::Kind::kShifts, settings_.variants});
      hand_lead += scores.values[0] - scores.values[1];
    }
    // The next mark needs a white stage, and wiping only these runs spares clearing an image of
    // the page's size.
    PaintRunsWhite(component, stage_);
    // Leads of 0.5 and -0.25 in two windows average 0.125, which is 12 hundredths. At the default
    // threshold of 0 nothing becomes unsure here, and a tie counts as hand print.
    if (TruncToInt(std::abs(hand_lead) / Count(windows) * 100) < settings_.min_confidence) return kUnsure;
    return hand_lead >= 0 ? kHand : kMachine;
  }

  const MpHpSettings& settings_;
  ImageView page_;
  const NetworkTable& networks_;
  Image stage_;  // white but for the mark being judged
};

Result<ComponentSet> FindComponentsOfInterest(ImageView page, const Rect& percent) {
  // A share of 100 percent would give the column after the last, so it is cut back.
  const auto column = [&](int share) { return std::min(page.width() * share / 100, page.width() - 1); };
  const auto row = [&](int share) { return std::min(page.height() * share / 100, page.height() - 1); };
  return FindComponentsInRect(page,
                              {column(percent.left), row(percent.top), column(percent.right), row(percent.bottom)});
}

PrintTypeComponents MakeRecords(const ComponentSet& components, const MpHpSettings& settings) {
  const auto is_tiny = [&](const Component& component) { return component.pixelCount < settings.min_pixels; };
  const bool is_speckled = std::ranges::count_if(components, is_tiny) >= settings.max_tiny_marks;
  PrintTypeComponents marks;
  for (const Component& component : components) {
    // Tiny marks that are kept are not judged, but may still take a neighbour's verdict or be
    // adopted by a region.
    if (!is_speckled || !is_tiny(component)) marks.push_back({&component, component.box});
  }
  return marks;
}

Status AppendHandPrintLines(const MpHpSettings& settings, PrintTypeComponents& marks, int dpi, TextLineList& lines) {
  for (PrintTypeComponent& mark : marks) {
    // Set before the loop below, where HoldsSignature reads these flags and may clear them.
    mark.signature =
        settings.detect_signatures && mark.state == kHand && LooksLikeSignature(mark.box, mark.complex_rows, dpi);
  }
  for (const HandPrintRegion& region : BuildHandPrintRegions(settings, marks, dpi)) {
    YELM_ASSIGN(const bool is_signature, settings.detect_signatures ? HoldsSignature(region, settings, dpi) : false);
    lines.Lines.push_back({.Corners = ToTetragon(region.box),
                           .StrokeWidth = -1,
                           .MaxCharHeight = -1,
                           .Orientation = TextOrientation::kHorizontal,
                           .Type = TextLineType::kHandPrint,
                           .PrintTypeScore = is_signature ? kSignatureScore : 0});
    lines.Done = true;
  }
  return kOk;
}

}  // namespace

Status ClassifyPrintType(const MpHpSettings& settings, ImageView page, TextLineList& lines,
                         MutableImageView index_image) {
  if (!index_image.is_gray() || index_image.size() != page.size()) return kInvalidParameter;
  YELM_ASSIGN(const NetworkTable* networks, PrintTypeNetworkTable());
  YELM_ASSIGN(const ComponentSet components, FindComponentsOfInterest(page, settings.region_of_interest));

  PrintTypeComponents marks = MakeRecords(components, settings);
  const Judge judge(settings, page, *networks);
  for (PrintTypeComponent& mark : marks) mark.state = judge.StateOf(mark);
  FindComponentNeighbours(marks, page.size());
  SmoothPrintTypeStates(marks, page.x_dpi());
  YELM_TRY(AppendHandPrintLines(settings, marks, page.x_dpi(), lines));

  for (const PrintTypeComponent& mark : marks) {
    // The label follows the mark's own flag, whereas a line's score follows its region. Where only
    // the joined strokes pass as a signature, the line gets the score and the pixels keep the hand
    // print label.
    const uint8_t label = mark.signature ? kSignatureLabel : kHandPrintLabel;
    if (mark.state == kHand) PaintRunsColor(*mark.component, index_image, {label, label, label});
  }
  return kOk;
}

}  // namespace yelm
