#include "pagegeom/rectify/warps.h"

#include <cstring>
#include <optional>

#include "core/arithmetic.h"
#include "imaging/channel_dispatch.h"
#include "imaging/geometry/tetragon.h"

namespace yelm {
namespace {

// Mapping a point costs far more than sampling it, so between columns this far apart positions are interpolated.
constexpr int kBlockColumns = 32;

// What the photo cannot show inside the area: the canvas's own fill, or a colour that the caller measures only once
// such a position has been met.
class OutsideFill {
 public:
  explicit OutsideFill(const std::function<Bgr()>& measure) : measure_(measure) {}

  template <int kChannels>
  void Paint(uint8_t* pixel) {
    if (!measure_) return;
    if (!colour_) colour_ = measure_();
    std::copy_n(colour_->begin(), std::min(kChannels, 3), pixel);
  }

 private:
  const std::function<Bgr()>& measure_;
  std::optional<Bgr> colour_;
};

template <int kChannels>
[[gnu::always_inline]] inline void SampleBilinear(ImageView photo, Point at, OutsideFill& outside, uint8_t* pixel) {
  if (!(at.x >= 0 && at.x < photo.width() - 1 && at.y >= 0 && at.y < photo.height() - 1)) {
    outside.Paint<kChannels>(pixel);
    return;
  }
  const int x = static_cast<int>(at.x);
  const int y = static_cast<int>(at.y);
  const double right = at.x - x;
  const double down = at.y - y;
  const uint8_t* upper = photo.row(y) + static_cast<ptrdiff_t>(x) * kChannels;
  const uint8_t* lower = photo.row(y + 1) + static_cast<ptrdiff_t>(x) * kChannels;
  const double weights[] = {(1 - right) * (1 - down), right * (1 - down), (1 - right) * down, right * down};
  for (int channel = 0; channel < std::min(kChannels, 3); ++channel) {
    pixel[channel] =
        static_cast<uint8_t>(RoundToInt(upper[channel] * weights[0] + upper[channel + kChannels] * weights[1] +
                                        lower[channel] * weights[2] + lower[channel + kChannels] * weights[3]));
  }
}

// The columns after the one that shows `before`, up to the one that shows `end`.
template <int kChannels>
YELM_VECTORISED void SampleBlock(ImageView photo, Point before, Point end, OutsideFill& outside, uint8_t* pixels) {
  for (int i = 1; i <= kBlockColumns; ++i, pixels += kChannels) {
    SampleBilinear<kChannels>(photo, before + (end - before) * (i / double{kBlockColumns}), outside, pixels);
  }
}

// `to_photo` is given a point and a guess at its answer. A point it cannot map ends the row with its status.
template <int kChannels>
Status WarpRow(ImageView photo, int y, int width, Point guess, auto to_photo, OutsideFill& outside, uint8_t* row) {
  const auto locate = [&](int x) -> Result<Point> {
    YELM_ASSIGN(guess, to_photo(ToPoint({x, y}), guess));
    return guess;
  };

  YELM_ASSIGN(Point before, locate(0));
  SampleBilinear<kChannels>(photo, before, outside, row);
  int done = 0;
  for (; done + kBlockColumns < width; done += kBlockColumns) {
    YELM_ASSIGN(const Point end, locate(done + kBlockColumns));
    SampleBlock<kChannels>(photo, before, end, outside, row + (done + 1) * kChannels);
    before = end;
  }
  for (int x = done + 1; x < width; ++x) {
    YELM_ASSIGN(const Point at, locate(x));
    SampleBilinear<kChannels>(photo, at, outside, row + x * kChannels);
  }
  return kOk;
}

// A colour is drawn into one row and copied into the others, so that it costs what a grey fill costs.
Image FilledLike(ImageView photo, Bgr fill) {
  if (!photo.is_color() || (fill[kBlue] == fill[kGreen] && fill[kGreen] == fill[kRed])) {
    return CreateImageLike(photo, fill[kBlue]);
  }
  Image filled = Image::Uninitialised(photo.size(), photo.format(), photo.resolution());
  if (filled.empty()) return filled;
  const int channels = filled.channels();
  const size_t row_bytes = static_cast<size_t>(filled.width()) * channels;
  if (channels == 4) {
    // A spare fourth byte keeps what the photo has there.
    uint32_t colour = 0;
    uint32_t spare = 0;
    const uint8_t spare_bytes[4] = {0, 0, 0, 0xFF};
    std::memcpy(&colour, fill.data(), fill.size());
    std::memcpy(&spare, spare_bytes, sizeof spare);
    for (int y = 0; y < filled.height(); ++y) {
      const uint8_t* from = photo.row(y);
      uint8_t* to = filled.row(y);
      for (size_t i = 0; i < row_bytes; i += 4) {
        uint32_t pixel = 0;
        std::memcpy(&pixel, from + i, sizeof pixel);
        pixel = (pixel & spare) | colour;
        std::memcpy(to + i, &pixel, sizeof pixel);
      }
    }
    return filled;
  }
  uint8_t* first = filled.row(0);
  for (size_t i = 0; i < row_bytes; i += channels) std::copy(fill.begin(), fill.end(), first + i);
  for (int y = 1; y < filled.height(); ++y) std::memcpy(filled.row(y), first, row_bytes);
  return filled;
}

// When the caller hears of the two steps of a warp, and when it may stop one.
enum class AbortTest { kAfterEachStep, kAfterBothSteps };

Status ReportWarpDone(Progress* progress, AbortTest test) {
  constexpr int kWarpSteps = 2;
  if (progress == nullptr) return kOk;
  if (test == AbortTest::kAfterBothSteps) {
    for (int step = 0; step < kWarpSteps; ++step) progress->ReportProgress();
    return progress->CheckAbort();
  }
  for (int step = 0; step < kWarpSteps; ++step) YELM_TRY(progress->Advance());
  return kOk;
}

Result<Image> Warp(ImageView photo, const WarpCanvas& canvas, Point first_guess, AbortTest test, auto to_photo) {
  Image warped = FilledLike(photo, canvas.fill);
  const Rect area = BoundsOf(canvas.area).ClippedTo(photo.bounds());
  if (!area.empty()) {
    Status status = kOk;
    OutsideFill outside(canvas.fill_outside_photo);
    WithChannels(photo, [&](auto channels) {
      for (int y = 0; y <= area.bottom && status.ok(); ++y)
        status = WarpRow<channels()>(photo, y, area.width(), first_guess, to_photo, outside, warped.row(y));
    });
    YELM_TRY(status);
  }
  YELM_TRY(ReportWarpDone(canvas.progress, test));
  return warped;
}

// The point of the curved outline that lies between its sides as `point` does between straight ones.
Result<Point> Bend(Point point, const TetragonSides& straight, const TetragonSides& curved, Size photo, Point guess) {
  YELM_ASSIGN(const SideFractions fractions, GetPointFractionsBetweenSides(straight, point));
  return IntersectInterpolatedCurves(curved, fractions, photo, guess);
}

}  // namespace

Result<Image> RectifyTetragonByCurves(ImageView photo, const TetragonSides& sides, const Tetragon& target,
                                      const WarpCanvas& canvas) {
  const TetragonSides straight = ComputeSidesFromCorners(target);
  return Warp(photo, canvas, CentreOf(target), AbortTest::kAfterEachStep,
              [&](Point point, Point guess) { return Bend(point, straight, sides, photo.size(), guess); });
}

Result<Image> RectifyTetragonByHomography(ImageView photo, const Homography& upright_to_photo,
                                          const WarpCanvas& canvas) {
  return Warp(photo, canvas, {}, AbortTest::kAfterBothSteps,
              [&](Point point, Point /*guess*/) { return MapPointByHomography(upright_to_photo, point); });
}

// The curve searches start where the curves warp starts them, at the target's centre, so that a homography that only
// shifts the target draws what the curves warp draws; they converge from there in as few steps as from the page's.
Result<Image> RectifyTetragonByHomographyAndCurves(ImageView photo, const PhotographedPage& page,
                                                   const Tetragon& target, const Homography& upright_to_photo,
                                                   const WarpCanvas& canvas) {
  const TetragonSides straight = ComputeSidesFromCorners(page.corners);
  return Warp(photo, canvas, CentreOf(target), AbortTest::kAfterEachStep,
              [&](Point point, Point guess) -> Result<Point> {
                YELM_ASSIGN(const Point projected, MapPointByHomography(upright_to_photo, point));
                return Bend(projected, straight, page.sides, photo.size(), guess);
              });
}

}  // namespace yelm
