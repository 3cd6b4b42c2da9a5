/*
 * Straightens an image by walking each target row as a straight line through the source, in whole
 * 16384ths of a pixel. GridOf turns angle, scales and anchors into an origin and two steps;
 * IndicesWithin then finds the stretch of a row on which the kernel stays inside the source.
 * SampleRun fills that stretch, and the pixels on either side of it are copied from a prepared row
 * of fill. A lookup table, if given, is applied to source and fill before sampling.
 */
#include "pagegeom/rotation/fixed_point_rotation.h"

#include <cmath>
#include <cstring>

#include "core/arithmetic.h"
#include "pagegeom/rotation/row_sampling.h"

namespace yelm {
namespace {

using namespace row_sampling;

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr int kShortestInterpolatedRun = 4;

// Where the target's pixels lie in the source.
struct SourceGrid {
  Position origin;
  Position per_column;
  Position per_row;
};

// The mapping runs from target to source, and the origin is where target pixel (0, 0) falls.
// Dividing by a scale shortens the step: at 0 degrees and scale_x 2, one column advances 8192,
// half a source pixel.
SourceGrid GridOf(const FixedPointRotation& rotation) {
  const auto single = [](double value) { return static_cast<float>(value); };
  const auto fixed = [](float value) { return int64_t{TruncToInt(value * kOnePixel)}; };
  const double radians = single(rotation.degrees) * kRadiansPerDegree;
  const float cos_x = single(std::cos(radians)) / single(rotation.scale_x);
  const float sin_x = single(std::sin(radians)) / single(rotation.scale_x);
  const float cos_y = single(std::cos(radians)) / single(rotation.scale_y);
  const float sin_y = single(std::sin(radians)) / single(rotation.scale_y);
  const float column = single(rotation.target_anchor.x);
  const float row = single(rotation.target_anchor.y);
  return {.origin = {fixed(single(rotation.source_anchor.x) - cos_x * column - sin_y * row),
                     fixed(single(rotation.source_anchor.y) + sin_x * column - cos_y * row)},
          .per_column = {fixed(cos_x), -fixed(sin_x)},
          .per_row = {fixed(sin_y), fixed(cos_y)}};
}

// For a positive divisor.
int64_t FloorDivide(int64_t value, int64_t divisor) { return value / divisor - (value % divisor < 0 ? 1 : 0); }

// Those of the indices at which start + index x step falls on one of the pixels.
Span IndicesWithin(Span indices, int64_t start, int64_t step, Span pixels) {
  int64_t room_below = start - pixels.first * kOnePixel;
  int64_t room_above = (pixels.last + 1) * kOnePixel - 1 - start;
  // A coordinate that stands still is inside for the whole run or for none of it, and a step of
  // zero cannot be a divisor.
  if (step == 0) return room_below >= 0 && room_above >= 0 ? indices : Span{};
  // Walking backwards, the run enters through the upper limit and leaves through the lower one.
  if (step < 0) std::swap(room_below, room_above);
  // With step 16384, start -20000 and first pixel 0, the floored quotient is -2, so index 2 is the
  // first inside. Truncating would give index 1, which still lies in pixel -1.
  return indices.ClippedTo({SaturateToInt(-FloorDivide(room_below, std::abs(step))),
                            SaturateToInt(FloorDivide(room_above, std::abs(step)))});
}

Span IndicesWithin(const Run& run, const Rect& pixels) {
  const Span across = IndicesWithin({0, run.count - 1}, run.start.x, run.step.x, pixels.columns());
  const Span inside = IndicesWithin(across, run.start.y, run.step.y, pixels.rows());
  // The ends of an empty span need not lie in the row, yet the caller uses them as lengths to
  // fill.
  return inside.empty() ? Span{} : inside;
}

Run PartOf(const Run& run, Span indices, int channels) {
  Run part = run.From(indices.first, channels);
  part.count = indices.length();
  return part;
}

void CopyNearestPixels(ImageView source, const Run& run) {
  for (int i = 0; i < run.count; ++i) {
    // The fractions are dropped, so position 5.9 takes pixel 5.
    const Position at = run.At(i);
    std::memcpy(run.target + static_cast<ptrdiff_t>(i) * source.channels(),
                source.pixel(static_cast<int>(WholePart(at.x)), static_cast<int>(WholePart(at.y))), source.channels());
  }
}

void SampleRun(ImageView source, Rect usable, const Run& run, Interpolation interpolation) {
  if (run.count < kShortestInterpolatedRun) return CopyNearestPixels(source, run);
  const int channels = source.channels();
  // The kernel fits on the whole run, but vector loads reach further right, so just the part with
  // room for them is vectorised. The plain call for the tail must come last, since the vector code
  // may leave stray bytes behind the pixels it counts.
  usable.right -= kVectorOverreach;
  const Span roomy = IndicesWithin(run, usable);
  SampleRunPlainly(source, PartOf(run, {0, roomy.first - 1}, channels), interpolation);
  const int vectorised = SampleRunVectorised(source, PartOf(run, roomy, channels), interpolation);
  SampleRunPlainly(source, run.From(roomy.first + vectorised, channels), interpolation);
}

Image ThroughTable(ImageView source, const std::array<uint8_t, 256>& table) {
  Image mapped = Image::Uninitialised(source.size(), source.format(), source.resolution());
  for (int y = 0; y < source.height(); ++y) {
    std::transform(source.row(y), source.row(y) + source.row_bytes(), mapped.row(y),
                   [&](uint8_t value) { return table[value]; });
  }
  return mapped;
}

Image FilledRow(ImageView target, const FixedPointRotation& rotation) {
  Image row({target.width(), 1}, target.format(), target.resolution());
  for (int x = 0; x < row.width(); ++x)
    std::copy_n(rotation.fill.begin(), std::min(row.channels(), 3), row.pixel(x, 0));
  return rotation.table != nullptr ? ThroughTable(row, *rotation.table) : std::move(row);
}

}  // namespace

void RotateImageFixedPoint(ImageView source, MutableImageView target, const FixedPointRotation& rotation) {
  if (target.empty()) return;
  const Image mapped = rotation.table != nullptr ? ThroughTable(source, *rotation.table) : Image();
  // From here the source is a view of mapped, which has to live until the last row is done.
  if (rotation.table != nullptr) source = mapped;
  const Image fill = FilledRow(target, rotation);
  const SourceGrid grid = GridOf(rotation);
  const int reach = rotation.interpolation == Interpolation::kBilinear ? 0 : 1;
  // Bilinear reads a pixel and the next one, cubic from one before to two after. A source 100 wide
  // thus allows columns 0 to 98, or 1 to 97.
  const Rect usable{reach, reach, source.width() - 2 - reach, source.height() - 2 - reach};
  const size_t channels = target.channels();

  for (int y = 0; y < target.height(); ++y) {
    const Position start{grid.origin.x + y * grid.per_row.x, grid.origin.y + y * grid.per_row.y};
    const Run row{start, grid.per_column, target.row(y), target.width()};
    const Span inside = IndicesWithin(row, usable);
    std::memcpy(target.row(y), fill.row(0), inside.first * channels);
    SampleRun(source, usable, PartOf(row, inside, target.channels()), rotation.interpolation);
    std::memcpy(target.pixel(inside.last + 1, y), fill.row(0), (target.width() - 1 - inside.last) * channels);
  }
}

}  // namespace yelm
