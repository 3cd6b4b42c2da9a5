/*
 * Chooses one brightness threshold for text and one for pictures from samples inside the measured
 * area. The edge decisions sort the samples into flat pixels and pixels beside the light or the
 * dark side of an edge, in separate histograms for text and pictures. Each level is then charged
 * for the flat pixels it cuts through and for the edge neighbours that fall on its wrong side, and
 * the cheapest level within the allowed range wins.
 */
#include "binarize/thresholding/brightness_threshold.h"

#include <numeric>

#include "binarize/thresholding/gradient_threshold.h"
#include "core/arithmetic.h"
#include "imaging/smoothing.h"

namespace yelm {
namespace {

constexpr int kEdgeReach = 3;

// Histograms of the levels of pixels away from edges.
struct Evidence {
  std::array<int, 256> flat{};
  std::array<int, 256> beside_light{};
  std::array<int, 256> beside_dark{};
};

// Tells the dark side of a true edge, which has a light side close by, from mere texture in a dark area.
class LightSides {
 public:
  LightSides(ImageView decisions, const Tetragon& outline, Span rows)
      : decisions_(decisions), columns_(decisions.height()) {
    constexpr int kMargin = 8;
    for (int y = rows.first; y <= rows.last; ++y) {
      const Span inside = ColumnsInside(outline, y, decisions.width());
      // Keeps the search away from the left and right borders: in an image 1000 wide the columns
      // run from 8 to 991 at most.
      columns_[y] = {std::max(inside.first, kMargin), std::min(inside.last, decisions.width() - kMargin) - 1};
    }
  }

  bool AnyNear(int x, int y) const {
    for (int row = y - kEdgeReach; row <= y + kEdgeReach; ++row) {
      const Span near = columns_[row].ClippedTo({x - kEdgeReach, x + kEdgeReach});
      for (int column = near.first; column <= near.last; ++column) {
        if (decisions_.row(row)[column] == kLightSideOfEdge) return true;
      }
    }
    return false;
  }

 private:
  ImageView decisions_;
  Vector<Span> columns_;
};

// Grows with the page, from the setting's own value on a letter page at 200 dpi.
int SamplingStep(int step, const Tetragon& outline, int dpi) {
  // Without a resolution the page's size in inches is unknown, so every pixel is sampled.
  if (dpi <= 0) return 1;
  const int width = TruncToInt(outline.top_right.x - outline.top_left.x);
  const int height = TruncToInt(outline.bottom_left.y - outline.top_left.y);
  // A step of 4 at 400 dpi first becomes 8. A page of 3400 by 4400 pixels keeps it: 8 * 3400 / 400
  // / 8 = 8, then 8 * 4400 / 400 / 11 = 8.
  return std::max(1, MulDiv(MulDiv(MulDiv(step, dpi, 200), width, dpi) / 8, height, dpi) / 11);
}

// Most edge pixels have none, and this is quicker than counting. Both sides of an edge have the highest bit set.
bool HasFlatNeighbour(ImageView decisions, int x, int y) {
  uint8_t common = kDarkSideOfEdge;
  for (int row = y - 1; row <= y + 1; ++row) {
    for (int dx = -1; dx <= 1; ++dx) common &= decisions.row(row)[x + dx];
  }
  return common == kAwayFromEdges;
}

void CountFlatNeighbours(ImageView gray, ImageView decisions, int x, int y, std::array<int, 256>& histogram) {
  for (int row = y - 1; row <= y + 1; ++row) {
    for (int column = x - 1; column <= x + 1; ++column) {
      // The comparison adds 0 or 1. With a small step a flat pixel can be counted for several edge
      // pixels.
      histogram[gray.row(row)[column]] += decisions.row(row)[column] == kAwayFromEdges;
    }
  }
}

// The middle of the first stretch of levels with the least penalty.
int LeastPenalisedLevel(const BinarizeSettings& settings, const Evidence& evidence) {
  // Smoothing keeps a single empty level between crowded ones from looking like a clean gap.
  const Vector<int> flat = SmoothIntsMovingAverage(evidence.flat, 3);
  std::array<int64_t, 256> penalties;
  int64_t light_lost = 0;
  int64_t dark_lost = std::accumulate(evidence.beside_dark.begin(), evidence.beside_dark.end(), int64_t{0});
  for (int level = 0; level < 256; ++level) {
    // With 7 dark neighbours at level 60 and 5 light ones at 100, level 80 loses none, level 60
    // loses the 7 and level 100 the 5. A level counts against both sides, which is why dark_lost
    // drops only after pricing.
    light_lost += evidence.beside_light[level];
    penalties[level] = int64_t{settings.Penalty_Flat} * flat[level] + settings.Penalty_Bright * light_lost +
                       settings.Penalty_Dark * dark_lost;
    dark_lost -= evidence.beside_dark[level];
  }
  // The allowed range indexes the penalties, so it has to lie within 0 to 255.
  int first = settings.Min_Auto_Brightness;
  for (int level = first; level <= settings.Max_Auto_Brightness; ++level) {
    if (penalties[level] < penalties[first]) first = level;
  }
  int last = first;
  while (last < settings.Max_Auto_Brightness && penalties[last + 1] == penalties[first]) ++last;
  // Equal penalties from 120 to 131 give 125. Without any evidence all levels cost nothing, and
  // the middle of the allowed range comes out.
  return (first + last) / 2;
}

}  // namespace

BrightnessThresholds ChooseBrightnessThresholds(const BinarizeSettings& settings, ImageView gray, ImageView decisions,
                                                const MeasuredArea& area) {
  // Leaves three rows free above and below, so that AnyNear stays within the image.
  const Span rows = RowsInside(area.outline, gray.height()).ClippedTo({kEdgeReach, gray.height() - kEdgeReach - 1});
  const LightSides light_sides(decisions, area.outline, rows);
  const int step = SamplingStep(settings.Step, area.outline, gray.x_dpi());
  Evidence text;
  Evidence pictures;
  for (int y = rows.first; y <= rows.last; y += step) {
    const Span columns = ColumnsInside(area.outline, y, gray.width());
    // Staying at least a pixel inside the outline's columns keeps the 3 by 3 neighbourhoods within
    // the row.
    for (int x = columns.first + step; x < columns.last - step; x += step) {
      if (area.IsBacking(x, y)) continue;
      Evidence& evidence = area.IsPicture(x, y) ? pictures : text;
      const uint8_t decision = decisions.row(y)[x];
      if (decision == kAwayFromEdges) {
        ++evidence.flat[gray.row(y)[x]];
      } else if (HasFlatNeighbour(decisions, x, y) && (decision == kLightSideOfEdge || light_sides.AnyNear(x, y))) {
        // An edge pixel amid other edge pixels adds nothing, nor does a dark one with no light
        // side within three pixels. What is counted is its flat neighbours, not the edge pixel
        // itself.
        CountFlatNeighbours(gray, decisions, x, y,
                            decision == kLightSideOfEdge ? evidence.beside_light : evidence.beside_dark);
      }
    }
  }
  return {LeastPenalisedLevel(settings, text), LeastPenalisedLevel(settings, pictures)};
}

}  // namespace yelm
