/*
 * Reduces rectangles, discs and four-sided outlines to boxes or row spans and paints them through
 * PaintBox, which does the clipping. The shape functions choose an Ink first, since they differ in
 * how a colour becomes grey or bitonal. Noise is a second step that reads back the painted pixels
 * and shifts them, so it has to follow the fill. Painting through a mask is the exception: it
 * writes the pixels directly.
 */
#include "imaging/drawing/fills.h"

#include <cmath>

#include "core/random.h"
#include "imaging/channel_dispatch.h"
#include "imaging/drawing/ink.h"
#include "imaging/geometry/tetragon.h"

namespace yelm {
namespace {

constexpr int kLeastWhite = 129;
constexpr int kPolygonInset = 2;  // pixels
// How far the fill outside an outline reaches in, to cover the blurred edge of a page. Pixels.
constexpr int kOverlapAlongRows = 2;
constexpr int kOverlapAcrossRows = 3;

// Farther out than any image reaches, and far enough from the limits of an int to calculate with.
int Tamed(int coordinate) { return std::clamp(coordinate, INT_MIN / 2, INT_MAX / 2); }

// The offsets of a channel run from minus its amplitude up to the amplitude less `short_by`.
struct Noise {
  Bgr amplitudes{};
  int short_by = 0;
  // Each Noise starts from the same seed, and its state moves on with each offset drawn.
  Random random{1};

  void AddTo(MutableImageView image, Rect box) {
    box = box.ClippedTo(image.bounds());
    if (image.is_bitonal() || amplitudes == Bgr{}) return;
    for (int y = box.top; y <= box.bottom; ++y) {
      for (int x = box.left; x <= box.right; ++x) {
        uint8_t* pixel = image.pixel(x, y);
        for (int c = 0; c < ColorChannelsOf(image); ++c) pixel[c] = ClampToByte(pixel[c] + Offset(amplitudes[c]));
      }
    }
  }
  // Amplitude 10 gives -10 to 10, or -10 to 9 when `short_by` is 1. An amplitude of 0 draws no
  // random number.
  int Offset(int amplitude) { return amplitude == 0 ? 0 : random.Below(2 * amplitude + 1 - short_by) - amplitude; }
};

// A nearly level side can meet a row very far out, and limiting the result leaves room to add the
// overlaps without overflow.
int XAtRow(const Segment& side, int y) { return Tamed(GetLineXAtRow(side.from, side.to, y)); }

void FillBesideTetragon(MutableImageView image, const Tetragon& outline, const Ink& ink) {
  const int last = image.width() - 1;
  const Segment left = SideOf(outline, Side::kLeft);
  const Segment right = SideOf(outline, Side::kRight);
  for (int y = 0; y < image.height(); ++y) {
    PaintRow(image, y, {0, XAtRow(left, y) + kOverlapAlongRows - 1}, ink);
    const int inside = XAtRow(right, y) - kOverlapAlongRows;
    // With the side at column 500 the fill starts at 499, or at 498 in a bitonal image. There the
    // minimum also keeps the last column painted when the side lies beyond the image.
    PaintRow(image, y, {image.is_bitonal() ? std::min(inside, last) : inside + 1, last}, ink);
  }
}

// Above the top side or below the bottom side. In a bitonal image most of these wedges end on whole bytes.
void FillBeyondSide(MutableImageView image, const Tetragon& outline, Side side, const Ink& ink) {
  const Segment line = SideOf(outline, side);
  const bool top = side == Side::kTop;
  const int last = image.width() - 1;
  const Span rows = top ? Span{0, TruncToInt(std::max(line.from.y, line.to.y))}
                        : Span{TruncToInt(std::min(line.from.y, line.to.y)), INT_MAX};
  const auto [first_row, last_row] = rows.ClippedTo(image.bounds().rows());
  // A level side has no single column for a row, so whole rows are filled and the line is not
  // evaluated.
  if (line.from.y == line.to.y) return PaintBox(image, {0, first_row, last, last_row}, ink);

  // A top side that drops to the right has its outer wedge on the right; for a bottom side it is
  // the other way round.
  const bool wedge_on_right = (line.to.y > line.from.y) == top;
  for (int y = first_row; y <= last_row; ++y) {
    // Looking up the line three rows farther out moves the edge of the fill three rows into the
    // outline.
    const int x = XAtRow(line, top ? y - kOverlapAcrossRows : y + kOverlapAcrossRows);
    if (wedge_on_right) {
      const int inside = std::clamp(x - kOverlapAlongRows, 0, last);
      // With `inside` at 268, bitonal filling starts at 272, the next whole byte, and other
      // formats start at 269.
      PaintRow(image, y, {(image.is_bitonal() ? inside | 7 : inside) + 1, last}, ink);
    } else {
      const int inside = std::clamp(x + kOverlapAlongRows, 0, last);
      // With `inside` at 268, a bitonal top wedge ends at 263, and the other cases end at 267.
      PaintRow(image, y, {0, (image.is_bitonal() && top ? inside & ~7 : inside) - 1}, ink);
    }
  }
}

}  // namespace

void FillRect(MutableImageView image, const Rect& box, Bgr color) {
  PaintBox(image, box, Ink::ByRed(color, kLeastWhite));
}

void FillBitonalRect(MutableImageView image, const Rect& box, bool white) { PaintBox(image, box, {.white = white}); }

void FillRectWithNoise(MutableImageView image, const Rect& box, Bgr color, Bgr amplitudes) {
  PaintBox(image, box, Ink::ByFirstByte(color, color[0] >= kLeastWhite));
  if (image.is_color() && std::ranges::min(amplitudes) == 0) return;
  Noise{amplitudes}.AddTo(image, box);
}

void FillDisc(MutableImageView image, PixelPoint centre, int diameter, Bgr color, Bgr amplitudes) {
  const int radius = diameter / 2;
  // A grey image reads the first amplitude, so the red one is moved there. Unlike in
  // FillRectWithNoise, a single zero amplitude leaves the other channels noisy.
  Noise noise{image.is_gray() ? Bgr{amplitudes[kRed]} : amplitudes, 1};
  const Span rows = SpanAround(centre.y, radius).ClippedTo(image.bounds().rows());
  for (int y = rows.first; y <= rows.last; ++y) {
    // Radius 5 at three rows from the centre gives a reach of 4, so 9 columns. Rows stay within
    // the radius, which keeps the root's argument from going negative.
    const Span columns =
        SpanAround(centre.x, RoundToInt(std::sqrt(Square<double>(radius) - Square<double>(y - centre.y))));
    PaintRow(image, y, columns, Ink::ByRed(color, 1));
    noise.AddTo(image, {columns.first, y, columns.last, y});
  }
}

void FillTetragon(MutableImageView image, const Tetragon& outline, Bgr color) {
  // Half a pixel of margin takes in rows that the outline only grazes: a top at 10.2 starts at row
  // 9, and a bottom at 50.6 ends at row 51.
  const int top = TruncToInt(std::max(0.0, std::min(outline.top_left.y, outline.top_right.y) - 0.5));
  const int bottom =
      TruncToInt(std::min(image.height() - 1.0, std::max(outline.bottom_left.y, outline.bottom_right.y) + 0.5));
  for (int y = std::max(top, 0); y <= bottom; ++y) {
    PaintRow(image, y, GetTetragonRowSpan(outline, y), Ink::ByRed(color, kLeastWhite));
  }
}

void FillPolygon(MutableImageView image, const Tetragon& outline, const Rect& box, Bgr color) {
  const Rect area = box.ClippedTo(image.bounds());
  for (int y = area.top; y <= area.bottom; ++y) {
    const Span span = GetTetragonRowSpan(outline, y);
    if (span.first >= image.width() || span.last < 0) continue;
    const Span inset{span.first + kPolygonInset, span.last - kPolygonInset};
    // For a row span of 100 to 200 the inset is 102 to 198. A box from 150 to 300 paints 150 to
    // 198; one from 300 to 400 misses the span and paints 198 to 200, or just 198 in a bitonal
    // image.
    const int first = std::max(inset.first, std::min(area.left, inset.last));
    const int least_last = image.is_bitonal() ? inset.first : first + kPolygonInset;
    PaintRow(image, y, {first, std::max(least_last, std::min(area.right, inset.last))}, Ink::ByRed(color, kLeastWhite));
  }
}

void FillTetragonSpansBitonal(MutableImageView image, const Tetragon& outline, const Rect& box, bool white) {
  FillPolygon(image, outline, box, white ? Bgr{kWhite, kWhite, kWhite} : Bgr{});
}

void FillOutsideTetragon(MutableImageView image, const Tetragon& outline, Bgr color) {
  if (image.empty()) return;
  const Ink ink = Ink::ByFirstByte(color, color[1] != 0);
  // The passes overlap near the corners, which does not matter because both use the same ink.
  FillBesideTetragon(image, outline, ink);
  for (const Side side : {Side::kTop, Side::kBottom}) FillBeyondSide(image, outline, side, ink);
}

void PaintMaskWithColor(MutableImageView image, ImageView mask, Bgr color) {
  if (mask.empty()) return;
  // One whole percentage, taken from the widths, serves both axes. An image 1000 wide with a mask
  // 400 wide gives 250, so row 500 reads mask row 200. The minimum of 1 prevents division by zero
  // for a very narrow image.
  const int percent = std::max(1, MulDiv(image.width(), 100, mask.width()));
  const auto in_mask = [percent](int position, int limit) {
    return std::min(percent == 100 ? position : MulDiv(position, 100, percent), limit - 1);
  };
  for (int y = 0; y < image.height(); ++y) {
    const uint8_t* marks = mask.row(in_mask(y, mask.height()));
    if (image.is_bitonal()) {
      // Bytes are matched instead of pixels, and OR can only add white: at 250 percent, byte 5
      // takes the white bits of mask byte 2.
      for (int byte = 0; byte < image.row_bytes(); ++byte) image.row(y)[byte] |= marks[in_mask(byte, mask.row_bytes())];
      continue;
    }
    for (int x = 0; x < image.width(); ++x) {
      if (!IsBlack(marks, in_mask(x, mask.width())))
        std::copy_n(color.data(), ColorChannelsOf(image), image.pixel(x, y));
    }
  }
}

}  // namespace yelm
