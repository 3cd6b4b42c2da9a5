/*
 * Decides whether hand print is a signature, by the shape of a box and the number of its rows that
 * are crossed often. A region passes if one of its marks does; otherwise its marks are painted
 * together, small breaks are closed, and the components that result are put to the same test.
 */
#include "text/print_type/signatures.h"

#include "core/arithmetic.h"
#include "imaging/bitonal/run_painting.h"

namespace yelm {
namespace {

// Pixels at 200 dpi.
constexpr int kLeastWidth = 80;
constexpr int kLeastHeight = 40;

constexpr int kMostComplexRowsOfALetter = 4;
constexpr int kBridgeReach = 2;

// A pixel next to a black one is filled when one of the three beyond it is black.
struct Bridge {
  // This and the points beyond are both offsets from the black pixel.
  PixelPoint filled;
  std::array<PixelPoint, 3> beyond;
};

constexpr Bridge kBridges[] = {
    {{1, 0}, {{{2, -1}, {2, 0}, {2, 1}}}}, {{1, 1}, {{{2, 1}, {2, 2}, {1, 2}}}}, {{0, 1}, {{{-1, 2}, {0, 2}, {1, 2}}}}};

// The ink must keep kBridgeReach pixels from the borders.
Image WithBreaksBridged(ImageView strokes) {
  // Reads the strokes but writes to a copy, so a filled pixel cannot cause further filling. Black
  // at (5, 5) and (7, 6) fills (6, 5) and (6, 6).
  Image bridged = CopyImageRecord(strokes);
  for (int y = 0; y < strokes.height(); ++y) {
    ForEachBlackRun(strokes.row(y), strokes.width(), [&](Span run) {
      for (int x = run.first; x <= run.last; ++x) {
        const auto is_black = [&](PixelPoint offset) { return IsBlack(strokes.row(y + offset.y), x + offset.x); };
        for (const Bridge& bridge : kBridges) {
          if (std::ranges::any_of(bridge.beyond, is_black))
            SetBlack(bridged.row(y + bridge.filled.y), x + bridge.filled.x);
        }
      }
    });
  }
  return bridged;
}

}  // namespace

// A box 100 wide may be up to 142 high, so it need not be wider than tall.
bool LooksLikeSignature(const Rect& box, int complex_rows, int dpi) {
  return complex_rows > kMostComplexRowsOfALetter && box.height() * 70 < box.width() * 100 &&
         box.width() > ScaleToResolution(kLeastWidth, dpi, 200);
}

Result<bool> HoldsSignature(const HandPrintRegion& region, const MpHpSettings& settings, int dpi) {
  if (region.box.height() <= ScaleToResolution(kLeastHeight, dpi, 200)) {
    // Pixels are labelled by this flag later, so these become plain hand print.
    for (PrintTypeComponent* mark : region.marks) mark->signature = false;
    return false;
  }
  if (std::ranges::any_of(region.marks, &PrintTypeComponent::signature)) return true;

  // The margin lets WithBreaksBridged look two pixels past the ink without leaving the image.
  const Rect area = region.box.Grown(kBridgeReach, kBridgeReach);
  const Image strokes(area.size(), PixelFormat::kBitonal, {dpi, dpi}, kWhite);
  for (const PrintTypeComponent* mark : region.marks) PaintRunsBlack(*mark->component, strokes, {area.left, area.top});
  const Image bridged = WithBreaksBridged(strokes);
  YELM_ASSIGN(const ComponentSet scrawls, FindComponents(bridged));
  return std::ranges::any_of(scrawls, [&](const Component& scrawl) {
    return LooksLikeSignature(scrawl.box,
                              CountComponentCrossings(scrawl, bridged).RowsAbove(settings.complex_transitions), dpi);
  });
}

}  // namespace yelm
