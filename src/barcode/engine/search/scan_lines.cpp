/*
 * Samples an image along rows or columns and hands each sampled line to the decoders as run
 * lengths. A line is gathered, blanked where symbols are already decoded, counted into the
 * histogram until that is final, and only then cut into light and dark runs. The width of the
 * narrowest pattern that a decoder reports sets how far the scan moves on. Tracks stay open
 * between the lines of one scan and are closed at its end.
 */
#include "barcode/engine/search/scan_lines.h"

namespace yelm::engine {
namespace {

constexpr int kCoarseLines = 50;  // on the image's shorter side
constexpr int kLinesPerPatternWidth = 8;
constexpr int kDenseLinesAfterFind = 8;

void GatherLine(const OKU_GrayView& view, Heading heading, int position, Bytes& pixels) {
  if (ScansRows(heading)) {
    pixels.assign(view.row(position), view.row(position) + view.width());
    return;
  }
  pixels.resize(view.height());
  uint8_t* pixel = pixels.data();
  for (const uint8_t* row : std::span(view.row_table(), view.height())) *pixel++ = row[position];
}

void BlankRegions(const Candidates& decoded, Heading heading, int position, Bytes& pixels) {
  for (const OKU_Candidate& symbol : decoded) {
    const Rect box = ScansRows(heading) ? symbol.box : symbol.box.Transposed();
    const Span depths = Span{box.left, box.right - 2}.ClippedTo({0, Count(pixels) - 1});
    if (box.top <= position && position < box.bottom && !depths.empty()) {
      std::fill_n(pixels.begin() + depths.first, depths.length(), kWhite);
    }
  }
}

template <typename Iterator>
void EncodeRuns(Iterator pixel, Iterator end, int threshold, Vector<int>& runs) {
  runs.clear();
  // Starting light makes even runs light and odd ones dark, so a line that begins dark gets an
  // empty run 0. At threshold 100 the levels 200, 40, 40, 180 give 1, 2, 1.
  for (bool dark = false; pixel != end; dark = !dark) {
    const Iterator run_end = dark ? std::find_if(pixel, end, [=](int level) { return level >= threshold; })
                                  : std::find_if(pixel, end, [=](int level) { return level < threshold; });
    runs.push_back(static_cast<int>(run_end - pixel));
    pixel = run_end;
  }
}

void OKU_ReadScanLine(OKU_ScanContext& context, Heading heading, int position, int threshold, Bytes& pixels,
                      Vector<int>& runs) {
  GatherLine(context.view, heading, position, pixels);
  BlankRegions(context.decoded, heading, position, pixels);
  if (!context.histogram.computed) {
    for (const uint8_t level : pixels) ++context.histogram.counts[level];
  }
  if (SignOf(heading) > 0) {
    EncodeRuns(pixels.begin(), pixels.end(), threshold, runs);
  } else {
    EncodeRuns(pixels.rbegin(), pixels.rend(), threshold, runs);
  }
}

// Mends bars that a printer's dead dot has split.
void OKU_CloseThinGaps(Runs runs, Vector<int>& closed) {
  closed.clear();
  for (int i = 0; i < runs.size();) {
    // Joining three runs into one bar keeps the next run light: 5, 3, 1, 2, 4 becomes 5, 6, 4.
    const int joined = i % 2 == 1 && runs[i + 1] == 1 ? 3 : 1;
    closed.push_back(runs.From(i).Sum(joined));
    i += joined;
  }
}

}  // namespace

void OKU_ScanLines(OKU_ScanContext& context, Heading heading, int threshold) {
  const PixelPoint last_pixel{context.view.width() - 1, context.view.height() - 1};
  const int first_depth = SignOf(heading) > 0 ? 0 : DepthOf(heading, last_pixel);
  // For 1000 by 600 pixels this is 12. A shorter side under 50 would give 0, and the loop would
  // never end, hence the floor of 1.
  const int coarse_step = std::max(std::min(context.view.width(), context.view.height()) / kCoarseLines, 1);
  Bytes pixels;
  Vector<int> runs;
  Vector<int> closed;
  int step = coarse_step;
  int dense_lines_left = 0;
  for (int position = 0; position <= PositionOf(heading, last_pixel); position += step) {
    OKU_ReadScanLine(context, heading, position, threshold, pixels, runs);
    if (threshold == kStartThreshold) OKU_CloseThinGaps(runs, closed);
    // `closed` is filled at the start threshold alone, and differs from `runs` only if a gap was
    // joined.
    const bool has_gaps = threshold == kStartThreshold && closed.size() != runs.size();

    int narrowest = kNoPattern;
    for (const Decoder& decoder : context.decoders) {
      narrowest = std::min(narrowest, decoder->ScanLine({runs, heading, position, first_depth, threshold}));
      if (has_gaps)
        narrowest = std::min(narrowest, decoder->ScanLine({closed, heading, position, first_depth, threshold}));
      decoder->OKU_CloseTracks(position);
    }

    // A pattern 40 wide makes the step 5 where the coarse one is 12. Eight further lines without
    // such a find bring the coarse step back.
    if (const int dense_step = std::max(narrowest / kLinesPerPatternWidth, 1); dense_step < coarse_step) {
      dense_lines_left = kDenseLinesAfterFind;
      step = std::min(step, dense_step);
    } else if (dense_lines_left > 0 && --dense_lines_left == 0) {
      step = coarse_step;
    }
  }
  // The next scan begins again at position 0, so no track may run on into it.
  for (const Decoder& decoder : context.decoders) decoder->CloseAllTracks();
}

}  // namespace yelm::engine
