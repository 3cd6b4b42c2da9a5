/*
 * Paints horizontal spans, filling whole bytes at once in bitonal rows. The functions for runs and
 * components all end in PaintRun, which moves a run into the image's coordinates, clips it and
 * then fills it as the pixel format needs. Its bitonal branch hands over to PaintRowSegment, which
 * does not clip, so the clipping has to come first.
 */
#include "imaging/bitonal/run_painting.h"

#include "imaging/bitonal/bit_fields.h"

namespace yelm {
namespace {

constexpr Bgr kBlackInk = {kBlack, kBlack, kBlack};
constexpr Bgr kWhiteInk = {kWhite, kWhite, kWhite};

void PaintRun(Run run, MutableImageView image, Bgr color, PixelPoint origin) {
  const int y = run.row - origin.y;
  const Span columns = Span{run.first - origin.x, run.last - origin.x}.ClippedTo(image.bounds().columns());
  if (!image.bounds().rows().Contains(y) || columns.empty()) return;
  if (image.is_bitonal()) {
    PaintRowSegment(image, y, columns, color[kRed] >= kBitonalThreshold ? Shade::kLight : Shade::kDark);
  } else if (image.is_gray()) {
    std::fill_n(image.row(y) + columns.first, columns.length(), color[kRed]);
  } else {
    for (int x = columns.first; x <= columns.last; ++x) std::copy(color.begin(), color.end(), image.pixel(x, y));
  }
}

}  // namespace

void PaintRowSegment(MutableImageView image, int y, Span columns, Shade shade) {
  if (columns.empty()) return;
  const uint8_t fill = shade == Shade::kLight ? kWhite : kBlack;
  const auto paint = [fill](uint8_t& byte, uint8_t mask) {
    byte = static_cast<uint8_t>((byte & ~mask) | (fill & mask));
  };
  uint8_t* first = image.row(y) + columns.first / 8;
  uint8_t* last = image.row(y) + columns.last / 8;
  // Columns 10 to 13 share byte 1, so both masks must hold at once and only the middle four bits
  // change. Painting the two ends in turn would spill over the rest of the byte.
  if (first == last) return paint(*first, BitsFrom(columns.first) & BitsUpTo(columns.last));
  paint(*first, BitsFrom(columns.first));
  // Leaves out the last byte, which may be covered only in part; for neighbouring bytes the range
  // is empty.
  std::fill(first + 1, last, fill);
  paint(*last, BitsUpTo(columns.last));
}

void PaintRunBlack(Run run, MutableImageView image, PixelPoint origin) { PaintRun(run, image, kBlackInk, origin); }
void PaintRunWhite(Run run, MutableImageView image, PixelPoint origin) { PaintRun(run, image, kWhiteInk, origin); }

void PaintRunsBlack(const Component& component, MutableImageView image, PixelPoint origin) {
  PaintRunsColor(component, image, kBlackInk, origin);
}

void PaintRunsWhite(const Component& component, MutableImageView image, PixelPoint origin) {
  PaintRunsColor(component, image, kWhiteInk, origin);
}

void PaintRunsColor(const Component& component, MutableImageView image, Bgr color, PixelPoint origin) {
  for (const Run run : component.runs) PaintRun(run, image, color, origin);
}

}  // namespace yelm
