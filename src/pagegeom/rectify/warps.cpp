#include "pagegeom/rectify/warps.h"

#include "core/arithmetic.h"
#include "imaging/channel_dispatch.h"
#include "imaging/geometry/tetragon.h"

namespace yelm {
namespace {

// Mapping a point costs far more than sampling it, so between columns this far apart positions are interpolated.
constexpr int kBlockColumns = 32;

template <int kChannels>
[[gnu::always_inline]] inline void SampleBilinear(ImageView photo, Point at, uint8_t* pixel) {
  if (!(at.x >= 0 && at.x < photo.width() - 1 && at.y >= 0 && at.y < photo.height() - 1)) return;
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
YELM_VECTORISED void SampleBlock(ImageView photo, Point before, Point end, uint8_t* pixels) {
  for (int i = 1; i <= kBlockColumns; ++i, pixels += kChannels) {
    SampleBilinear<kChannels>(photo, before + (end - before) * (i / double{kBlockColumns}), pixels);
  }
}

// `to_photo` is given a point and a guess at its answer.
template <int kChannels>
void WarpRow(ImageView photo, int y, int width, Point guess, auto to_photo, uint8_t* row) {
  const auto locate = [&](int x) {
    const Result<Point> at = to_photo(ToPoint({x, y}), guess);
    if (at.ok()) guess = *at;
    return at;
  };
  const auto sample_exactly = [&](Span columns) {
    for (int x = columns.first; x <= columns.last; ++x) {
      if (const Result<Point> at = locate(x); at.ok()) SampleBilinear<kChannels>(photo, *at, row + x * kChannels);
    }
  };

  Result<Point> before = locate(0);
  if (before.ok()) SampleBilinear<kChannels>(photo, *before, row);
  int done = 0;
  for (; done + kBlockColumns < width; done += kBlockColumns) {
    const Result<Point> end = locate(done + kBlockColumns);
    if (before.ok() && end.ok()) {
      SampleBlock<kChannels>(photo, *before, *end, row + (done + 1) * kChannels);
    } else if (before.ok() || end.ok()) {
      sample_exactly({done + 1, done + kBlockColumns});
    }
    before = end;
  }
  sample_exactly({done + 1, width - 1});
}

Image FilledLike(ImageView photo, Bgr fill) {
  if (!photo.is_color() || (fill[kBlue] == fill[kGreen] && fill[kGreen] == fill[kRed])) {
    return CreateImageLike(photo, fill[kBlue]);
  }
  // A spare fourth byte gets what the photo has there.
  Image row = CopyImageRecord(photo.Rows({0, 0}));
  for (int x = 0; x < row.width(); ++x) std::copy(fill.begin(), fill.end(), row.pixel(x, 0));
  Image filled = Image::Uninitialised(photo.size(), photo.format(), photo.resolution());
  for (int y = 0; y < photo.height(); ++y) std::copy_n(row.row(0), row.row_bytes(), filled.row(y));
  return filled;
}

Image Warp(ImageView photo, const WarpCanvas& canvas, Point first_guess, auto to_photo) {
  Image warped = FilledLike(photo, canvas.fill);
  const Rect area = BoundsOf(canvas.area).ClippedTo(photo.bounds());
  if (area.empty()) return warped;
  WithChannels(photo, [&](auto channels) {
    for (int y = 0; y <= area.bottom; ++y)
      WarpRow<channels()>(photo, y, area.width(), first_guess, to_photo, warped.row(y));
  });
  return warped;
}

// The point of the curved outline that lies between its sides as `point` does between straight ones.
Result<Point> Bend(Point point, const TetragonSides& straight, const TetragonSides& curved, Size photo, Point guess) {
  YELM_ASSIGN(const SideFractions fractions, GetPointFractionsBetweenSides(straight, point));
  return IntersectInterpolatedCurves(curved, fractions, photo, guess);
}

}  // namespace

Image RectifyTetragonByCurves(ImageView photo, const TetragonSides& sides, const Tetragon& target,
                              const WarpCanvas& canvas) {
  const TetragonSides straight = ComputeSidesFromCorners(target);
  return Warp(photo, canvas, CentreOf(target),
              [&](Point point, Point guess) { return Bend(point, straight, sides, photo.size(), guess); });
}

Image RectifyTetragonByHomography(ImageView photo, const Homography& upright_to_photo, const WarpCanvas& canvas) {
  return Warp(photo, canvas, {},
              [&](Point point, Point /*guess*/) { return MapPointByHomography(upright_to_photo, point); });
}

Image RectifyTetragonByHomographyAndCurves(ImageView photo, const PhotographedPage& page,
                                           const Homography& upright_to_photo, const WarpCanvas& canvas) {
  const TetragonSides straight = ComputeSidesFromCorners(page.corners);
  return Warp(photo, canvas, CentreOf(page.corners), [&](Point point, Point guess) -> Result<Point> {
    YELM_ASSIGN(const Point projected, MapPointByHomography(upright_to_photo, point));
    return Bend(projected, straight, page.sides, photo.size(), guess);
  });
}

}  // namespace yelm
