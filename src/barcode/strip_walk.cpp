/*
 * Puts the barcode settings into the linear engine's terms and calls its decoder repeatedly, each
 * time from a row further down. Rows and columns of the page are walked separately, as the flags
 * ask, but both walks add to one list, so the page's limit covers them together. Each find carries
 * a rectangle in which its symbol may turn up again. Once the walks are done, these rectangles and
 * the texts decide which finds are pieces of others and are dropped.
 */
#include "barcode/strip_walk.h"

#include "barcode/linear/linear_engine.h"
#include "core/arithmetic.h"
#include "imaging/turning/quarter_turns.h"

namespace yelm {
namespace {

constexpr int kNoMinimum = 9999;

// The settings in the engine's terms. Its limits are the smallest that any enabled type has.
struct LinearPathContext {
  LinearEngineOptions options{.module_width = kNoMinimum};
  LinearDecodeRequest request{.min_length = kNoMinimum};
  int min_bar_height = kNoMinimum;  // pixels
  int per_page_max = 0;
  int per_line_max = 0;
};

// A negative value leaves the minimum as it was, while zero lowers it to zero.
void LowerTo(int& minimum, int value) {
  if (value >= 0) minimum = std::min(minimum, value);
}

int ScanFlagsOf(const BarcodeSettings& settings) {
  int flags = settings.qualifiers | settings.search_directions | kScanFromTop;
  if ((flags & kScanRequireCheck) != 0) flags |= kScanDropCheck;
  // A negative per_line_max sets no limit of its own, so it asks for symbols side by side just as
  // a value above one does.
  return settings.per_line_max > 1 || settings.per_line_max < 0 ? flags | kScanSideBySide : flags;
}

LinearPathContext ContextOf(const BarcodeSettings& settings, int dpi) {
  LinearPathContext context{.per_page_max = settings.per_page_max,
                            .per_line_max = settings.per_line_max > 0 ? settings.per_line_max : kMaxBarcodes};
  // Stops at the first patch code, so the types before it are the ones passed on, each as the bit
  // of its index.
  for (int index = 0; !IsPatchCode(static_cast<BarcodeTypeIndex>(index)); ++index) {
    const BarcodeTypeSettings& type = settings.types[index];
    if (!type.enabled) continue;
    context.options.symbologies |= 1 << index;
    LowerTo(context.options.module_width, TruncToInt(type.min_width * dpi));
    LowerTo(context.min_bar_height, TruncToInt(type.min_height * dpi));
    LowerTo(context.request.min_length, type.min_length);
  }
  context.options.ratio_two = settings.ratio_2_to_1 != 0;

  // Worse print gets more lines across the lowest bars, and larger holes in them are bridged.
  const int lines = settings.quality == 1 ? 3 : settings.quality == 2 ? 5 : 11;
  // Lowest bars of 30 pixels give a step of 10, 6 or 2 rows. WalkStrips relies on a step of at
  // least 1 to advance.
  context.request.line_step = std::max(1, context.min_bar_height / lines);
  context.request.edge_tolerance = settings.quality == 1 || settings.quality == 2 ? settings.quality : 4;
  context.request.flags = ScanFlagsOf(settings);
  context.request.dpi = dpi;
  return context;
}

struct PlacedFind {
  LinearBarcodeResult find;
  Rect reach;  // in which the same symbol may be met again
};

PlacedFind PlaceOnPage(const LinearPathContext& context, Axis axis, LinearSymbolResult symbol, int band_height) {
  const bool in_columns = axis == Axis::kVertical;
  // The image for the vertical axis has rows and columns exchanged, so a symbol's row there is its
  // x on the page.
  const PixelPoint anchor =
      in_columns ? PixelPoint{symbol.row, symbol.columns.first} : PixelPoint{symbol.columns.first, symbol.row};
  const int width = std::max(3 * context.min_bar_height, in_columns ? 2 * band_height : 0);
  // The mask rounds down to a multiple of four: a length of 203 becomes 200.
  const int height = in_columns ? symbol.columns.length() & ~3 : 0;
  return {{symbol.type, std::move(symbol.text), anchor, DirectionOf(axis, symbol.reversed)},
          {anchor.x, anchor.y, anchor.x + width, anchor.y + height}};
}

// Each strip starts beyond the bars that were read last.
void WalkStrips(const LinearPathContext& context, ImageView page, ImageView image, Axis axis,
                Vector<PlacedFind>& finds) {
  // A copy, so that moving first_row down does not carry over into the other walk.
  LinearDecodeRequest request = context.request;
  request.image = image;
  request.axis = axis;
  request.page = page;
  while (request.first_row < image.height() && Count(finds) < context.per_page_max) {
    LinearSymbolBand band = DecodeLinearBarcodes(context.options, request);
    // A failure ends this walk quietly, and what was found so far is kept.
    if (band.status != kLinearOk || band.symbols.empty()) return;
    const int count = std::min({Count(band.symbols), context.per_line_max, context.per_page_max - Count(finds)});
    for (int i = 0; i < count; ++i)
      finds.push_back(PlaceOnPage(context, axis, std::move(band.symbols[i]), band.height));
    // Moves on by at least one line step even if the band ends no lower than it began, so the loop
    // ends.
    request.first_row = std::max(band.next_row, request.first_row + request.line_step);
  }
}

// Of two finds at one place, one is only a piece of the other when its text is.
LinearFinds WithoutContainedDuplicates(Vector<PlacedFind> finds) {
  // Pieces are marked rather than erased, which keeps the indices valid and lets a piece still
  // rule out a shorter one.
  Bytes is_piece(finds.size());
  for (int i = 0; i < Count(finds); ++i) {
    for (int j = i + 1; j < Count(finds); ++j) {
      // With equal lengths the earlier find counts as the shorter, so of two equal texts at one
      // place the later stays.
      const auto [shorter, longer] =
          Count(finds[j].find.text) < Count(finds[i].find.text) ? std::pair(j, i) : std::pair(i, j);
      const auto reaches = [&](int a, int b) {
        return finds[a].reach.Contains(finds[b].reach.left, finds[b].reach.top);
      };
      // Tested both ways because a reach extends right and down from its anchor, and either find
      // may lie first. "2345" then gives way to "12345".
      if ((reaches(i, j) || reaches(j, i)) && Contains(finds[longer].find.text, finds[shorter].find.text))
        is_piece[shorter] = 1;
    }
  }
  LinearFinds kept;
  for (int i = 0; i < Count(finds); ++i) {
    if (is_piece[i] == 0) kept.push_back(std::move(finds[i].find));
  }
  return kept;
}

}  // namespace

Result<LinearFinds> RunLinearBarcodeEngine(const BarcodeSettings& settings, ImageView bitonal) {
  const LinearPathContext context = ContextOf(settings, bitonal.x_dpi());
  // Comes before the check because without a type the module width is still kNoMinimum.
  if (context.options.symbologies == 0) return LinearFinds();
  if (CheckLinearEngineOptions(context.options) != kLinearOk) return kInvalidParameter;
  Vector<PlacedFind> finds;
  if ((context.request.flags & (kScanRowsForward | kScanRowsBackward)) != 0) {
    WalkStrips(context, bitonal, bitonal, Axis::kHorizontal, finds);
  }
  if ((context.request.flags & (kScanColumnsForward | kScanColumnsBackward)) != 0) {
    // The copy serves the tracing of bar edges and the measuring of a symbol's band; the scan lines read the page.
    WalkStrips(context, bitonal, RotateQuarterAndFlip(bitonal), Axis::kVertical, finds);
  }
  return WithoutContainedDuplicates(std::move(finds));
}

}  // namespace yelm
