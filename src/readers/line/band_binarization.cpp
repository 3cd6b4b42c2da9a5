#include "readers/line/band_binarization.h"

#include "binarize/thresholding/page_binarizer.h"
#include "imaging/smoothing.h"
#include "imaging/turning/quarter_turns.h"
#include "readers/line/code_line.h"

namespace yelm {
namespace {

constexpr int kWindowReach = 5;    // columns to either side
constexpr int kDarkestPaper = 32;  // below it lies the scanner's backing
// Paper in shade keeps more than two thirds of the level of the band's middle, where the shading of scans stays above
// 0.85 of it; a stretch of the band that is darker and reaches one of its ends is the backing beyond the document's
// edge.
constexpr int kShadedPaperThirds = 2;

// The levels of some columns of a band.
class ColumnLevels {
 public:
  explicit ColumnLevels(ImageView band) : band_(band) {}

  void Add(Span columns, int weight = 1) {
    for (int y = 0; y < band_.height(); ++y) {
      for (int x = columns.first; x <= columns.last; ++x) counts_[band_.row(y)[x]] += weight;
    }
  }
  // Nothing when no value is that bright.
  std::optional<int> MostFrequent(int darkest) const {
    const auto most = std::max_element(counts_.begin() + darkest, counts_.end());
    if (*most == 0) return std::nullopt;
    return static_cast<int>(most - counts_.begin());
  }

 private:
  ImageView band_;
  std::array<int, 256> counts_{};
};

// The level of the paper about each column. Where the backing beyond the document's edge filled the windows, it would
// pull the smoothed level of the paper beside the edge down: that paper would come out brighter than the rest, and
// binarisation would draw the step between them as a bar of ink just past the line's last character. So from the
// edge to the band's end only the paper counts, and where a window shows none, it keeps the level of the band's middle.
Vector<int> PaperLevelsAlong(ImageView band, int paper) {
  const int last = band.width() - 1 - kWindowReach;
  const int darkest_paper = MulDiv(paper, kShadedPaperThirds, 3);
  Vector<int> levels(band.width());
  Vector<int> paper_levels(band.width());
  ColumnLevels window(band);
  window.Add({0, 2 * kWindowReach - 1});
  for (int x = kWindowReach; x <= last; ++x) {
    window.Add({x + kWindowReach, x + kWindowReach});
    levels[x] = *window.MostFrequent(0);
    paper_levels[x] = window.MostFrequent(darkest_paper).value_or(paper);
    window.Add({x - kWindowReach, x - kWindowReach}, -1);
  }
  for (int x = kWindowReach; x <= last && levels[x] < darkest_paper; ++x) levels[x] = paper_levels[x];
  for (int x = last; x >= kWindowReach && levels[x] < darkest_paper; --x) levels[x] = paper_levels[x];
  std::fill_n(levels.begin(), kWindowReach, levels[kWindowReach]);
  std::fill_n(levels.rbegin(), kWindowReach, levels[last]);
  return SmoothIntsMovingAverage(levels, band.height() / 4);
}

// Gives the paper everywhere the level that it has in the middle half of the band, which lies along x.
void FlattenPaper(MutableImageView band, int darkest_paper) {
  if (band.width() <= 2 * kWindowReach) return;
  ColumnLevels middle(band);
  middle.Add({band.width() / 4, MulDiv(band.width(), 3, 4) - 1});
  const int paper = middle.MostFrequent(darkest_paper).value_or(darkest_paper);
  const Vector<int> local_paper = PaperLevelsAlong(band, paper);
  for (int y = 0; y < band.height(); ++y) {
    uint8_t* row = band.row(y);
    for (int x = 0; x < band.width(); ++x) row[x] = ClampToByte(row[x] * paper / std::max(local_paper[x], 1));
  }
}

}  // namespace

Result<Image> BinarizeLineImage(ImageView band, Turn turn) {
  YELM_ASSIGN(BinarizerSetup setup, LoadBinarizerSetup(AttributeStore()));
  setup.binarize.Enhance_Binarization = true;
  setup.binarize.specks.DotMatrixCheck = false;

  YELM_ASSIGN(Image gray, ConvertImageToGray(band, kLuminanceWeights));
  if (gray.width() >= gray.height()) {
    FlattenPaper(gray, kDarkestPaper);
  } else {
    Image lying = RotateQuarterAndFlip(gray);
    FlattenPaper(lying, kBlack);
    gray = RotateQuarterAndFlip(lying);
  }
  const Result<BinarizedPage> binarized = BinarizePageImage(setup, gray, {ImageCorners(gray.size())});
  if (!binarized.ok()) return MapModuleErrorCode(binarized.status());
  return RotateImageQuarterTurns(binarized->bitonal, turn);
}

}  // namespace yelm
