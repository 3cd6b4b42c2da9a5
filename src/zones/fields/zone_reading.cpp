/*
 * Makes a bitonal image of a field's grey image by the method asked for, and on request reads it
 * as one line. The methods go through the page binarizer, through one threshold for each column,
 * or through the voting, which in turn calls RecognizeZoneLine for each of its thresholds.
 */
#include "zones/fields/zone_reading.h"

#include "binarize/thresholding/page_binarizer.h"
#include "text/recognition/line_reading.h"
#include "text/recognition/line_recognizer.h"
#include "zones/fields/column_thresholds.h"
#include "zones/fields/threshold_voting.h"

namespace yelm {
namespace {

constexpr Span kSliderMethods{1, 5};
constexpr int kFixedEdgeThresholds[] = {175, 150, 100, 50, 25};

Result<Image> BinarizeBySliders(const AttributeStore& store, ImageView gray, int slider, bool fixed_edges) {
  YELM_ASSIGN(BinarizerSetup setup, LoadBinarizerSetup(store, {slider, slider, false, false, false}));
  BinarizeSettings& settings = setup.binarize;
  settings.Kill_Small_Diagonals = false;
  settings.Edge_Aggr = 0;
  if (fixed_edges) {
    settings.IntelligentBrightness = settings.IntelligentContrast = false;
    settings.BrightnessThreshold = 0;
    // The automatic brightness and contrast are off here, and the slider picks the edge threshold:
    // method 13 is slider 3 and gets 100.
    settings.EdgeThreshold = kFixedEdgeThresholds[slider - 1];
  }
  YELM_ASSIGN(BinarizedPage page, BinarizePageImage(setup, gray, {ToTetragon(gray.bounds())}));
  return std::move(page.bitonal);
}

Image BinarizeByColumns(ImageView gray, int method) {
  const Bytes thresholds = ComputeColumnThresholds(gray, method);
  Image bitonal(gray.size(), PixelFormat::kBitonal, gray.resolution(), kWhite);
  for (int y = 0; y < gray.height(); ++y) {
    for (int x = 0; x < gray.width(); ++x) {
      // Each column has a threshold of its own, and only pixels darker than it become black.
      if (gray.row(y)[x] < thresholds[x]) SetBlack(bitonal.row(y), x);
    }
  }
  return bitonal;
}

Result<Image> BinarizeZone(const AttributeStore& store, ImageView gray, int method, const TextLineRecord& line) {
  if (kSliderMethods.Contains(method)) return BinarizeBySliders(store, gray, method, false);
  if (const int slider = method - kFixedEdgeMethods; kSliderMethods.Contains(slider)) {
    return BinarizeBySliders(store, gray, slider, true);
  }
  const bool by_columns = method == kDeepestValleyMethod || method == kFirstValleyMethod;
  // Column thresholds need a zone at least twice as wide as high. With 50 rows, 100 columns will
  // do, while 90 go to the voting below, as method 0 does.
  if (by_columns && gray.width() >= 2 * gray.height()) return BinarizeByColumns(gray, method);
  return by_columns || method == 0 ? ComposeZoneByThresholdVoting(gray, line) : Image();
}

}  // namespace

Result<Image> FindTextLinesInZone(const AttributeStore& store, ImageView gray, int method, bool recognize,
                                  TextLineRecord& line) {
  if (!gray.is_gray()) return kBadPixelFormat;
  YELM_ASSIGN(Image bitonal, BinarizeZone(store, gray, method, line));
  // The voting reads only copies of the line, so the caller's record is filled here, from the
  // finished image. An empty image from an unknown method leaves it untouched.
  if (recognize && !bitonal.empty()) YELM_TRY(RecognizeZoneLine(bitonal, line));
  return bitonal;
}

Status RecognizeZoneLine(ImageView bitonal, TextLineRecord& line) {
  line.valid = line.Inverted = false;
  ClearReading(line);
  line.BlankDistCoe = 1;
  line.MaxCharHeight = bitonal.height() - 1;
  line.PrintTypeScore = -1;
  line.Corners = ToTetragon(bitonal.bounds());
  // The record is reset before this test, so a zone under two pixels wide or high fails without
  // keeping the line's earlier validity or corners.
  return std::min(bitonal.width(), bitonal.height()) < 2 ? kDegenerate : RecognizeTextLine(bitonal, line);
}

}  // namespace yelm
