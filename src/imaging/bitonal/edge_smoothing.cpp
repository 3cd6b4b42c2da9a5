/*
 * Repairs defects of one or two pixels along black edges, and separately fills masked pixels of
 * grey or colour images from their neighbours. SmoothBitonalRows runs a NotchFiller over each row:
 * byte operations pick the candidate pixels, and Decide then looks at the current pixels around
 * each. Bumps makes its whole test on bytes, while MendTwoPixelDefects compares three parallel
 * lines of six pixels. The bitonal routines write into the image they are reading, so the order of
 * rows and bytes is part of the result.
 */
#include "imaging/bitonal/edge_smoothing.h"

#include "imaging/bitonal/bit_fields.h"
#include "imaging/bitonal/pixel_window.h"
#include "imaging/bitonal/runs.h"

namespace yelm {
namespace {

// Fills the notches of one row and of the row below it.
class NotchFiller {
 public:
  NotchFiller(MutableImageView image, int y, bool lenient) : bytes_(image.row_bytes()), lenient_(lenient) {
    for (int row = kAbove; row <= kTwoBelow; ++row) {
      // A row outside the image becomes null, which Black reads as black and Fill therefore leaves
      // alone.
      rows_[row] = image.bounds().rows().Contains(y + row - kRow) ? image.row(y + row - kRow) : nullptr;
    }
  }

  // A filled pixel bears on later decisions, so the order matters: the pixels at the ends of a byte come first.
  void FillAround(int byte) const {
    constexpr int kInnerPixels = 0x7C;
    const int candidates = Candidates(byte);
    // Read before anything is decided: deciding pixel 6 can fill pixel 7, and a pixel filled that
    // way must not start a decision of its own. If 6 was a candidate, the candidates are worked
    // out again for 7, because that fill may have changed them.
    const bool ends_black = Black(kRow, 8 * byte + 7);
    if (candidates & PixelBit(0)) Decide(8 * byte);
    if (candidates & PixelBit(6)) Decide(8 * byte + 6);
    if (ends_black && ((candidates & PixelBit(6) ? Candidates(byte) : candidates) & PixelBit(7))) Decide(8 * byte + 7);
    // Pixels 1 to 5. Their candidates date from before the fills at the ends, but Decide reads the
    // pixels as they are now.
    ForEachPixelOf(candidates & kInnerPixels, byte, [&](int x) { Decide(x); });
  }

 private:
  enum Row { kAbove, kRow, kBelow, kTwoBelow };

  bool Black(Row row, int x) const {
    return rows_[row] == nullptr || x < 0 || x >= 8 * bytes_ || IsBlack(rows_[row], x);
  }

  void Fill(Row row, int x) const {
    if (!Black(row, x)) SetBlack(rows_[row], x);
  }

  // Black pixels that are followed by a dent in their own row or stand over a step in the row below.
  int Candidates(int byte) const {
    const ByteWindow row(rows_[kRow], byte, bytes_);
    const ByteWindow below(rows_[kBelow], byte, bytes_);
    // With 1 for black, 1 0 1 over 1 1 1 is a dent, and 1 1 over 1 0 or over 0 1 is a step.
    const int dent = ~row(1) & row(2) & below(0) & below(1) & below(2);
    const int step = row(1) & (below(0) ^ below(1));
    return row(0) & (dent | step);
  }

  // Whether what lies in `row` over or under the notch that follows `x` allows filling it.
  bool RowAllows(Row row, int x) const {
    // Black straight across the notch means that filling closes a gap. Only here and in
    // ColumnAllows do the lenient and the strict mode differ.
    if (Black(row, x + 1)) return lenient_;
    // For the first pixel of a byte the three pixels start one further on: x = 8 looks at 9, 10
    // and 11, just as x = 9 does.
    const int first = x % 8 == 0 ? x + 1 : x;
    return !Black(row, first) && !Black(row, first + 1) && !Black(row, first + 2);
  }

  // The same for the column beside a notch in an upright edge.
  bool ColumnAllows(int x) const { return Black(kBelow, x) ? lenient_ : !Black(kRow, x) && !Black(kTwoBelow, x); }

  // A candidate x can have a notch in three places: beside it in its own row; under it, in a left
  // edge; or under its right neighbour, in a right edge if the black goes on two rows below, else
  // in a bottom edge. Fills only add black, so a notch closed since Candidates ran ends in a Fill
  // that does nothing.
  void Decide(int x) const {
    const bool edge_goes_on = Black(kTwoBelow, x) && Black(kTwoBelow, x + 1);
    if (!Black(kRow, x + 1)) {
      if (RowAllows(kAbove, x)) Fill(kRow, x + 1);
    } else if (!Black(kBelow, x)) {
      if (edge_goes_on && ColumnAllows(x - 1)) Fill(kBelow, x);
    } else if (edge_goes_on ? ColumnAllows(x + 2)
                            : Black(kRow, x + 2) && Black(kBelow, x + 2) && RowAllows(kTwoBelow, x)) {
      Fill(kBelow, x + 1);
    }
  }

  uint8_t* rows_[4];
  int bytes_;
  bool lenient_;
};

void SmoothBitonalRows(MutableImageView image, bool lenient) {
  const int height = image.height();
  if (height < 3) return;
  // Black takes the spare bits from the row itself, so they must be black to agree with what lies
  // beyond them.
  for (int y = 0; y < height; ++y) image.row(y)[image.row_bytes() - 1] &= ~SpareBits(image.width());
  const auto smooth = [&](int y) {
    const NotchFiller filler(image, y, lenient);
    ForEachInkedByte(image.row(y), AllBytesOf(image), [&](int byte) { filler.FillAround(byte); });
  };
  // Rows with one row above and two below go first, and the three that look outside the image go
  // last. At height 3 this loop is empty and only rows 0, 1 and 2 of the next one run.
  for (int y = 1; y <= height - 3; ++y) smooth(y);
  for (const int y : {0, height - 2, height - 1}) smooth(y);
}

// Black pixels with a full side of three black neighbours and five white ones.
int Bumps(const ByteWindow& above, const ByteWindow& row, const ByteWindow& below) {
  const auto any = [&](int dx) { return above(dx) | row(dx) | below(dx); };
  const auto all = [&](int dx) { return above(dx) & row(dx) & below(dx); };
  // With 1 for black, 1 1 1 above, 0 1 0 in the row and 0 0 0 below make the middle pixel a bump.
  const int on_level_edge = (above.AllOfThree() & ~below.AnyOfThree()) | (below.AllOfThree() & ~above.AnyOfThree());
  const int on_upright_edge = (all(-1) & ~any(1)) | (all(1) & ~any(-1));
  return row(0) & ((on_level_edge & ~row(-1) & ~row(1)) | (on_upright_edge & ~above(0) & ~below(0)));
}

// Gives the middle two of six pixels along an edge the shade of the other four, when that is `shade`.
void MendTwoPixelDefects(MutableImageView image, Axis axis, Shade shade) {
  const bool level = axis == Axis::kHorizontal;
  // On upright edges the coordinates swap: `along` counts rows and `across` counts columns.
  const auto row = [&](int along, int across) { return image.row(level ? across : along); };
  const auto six_black = [&](int along, int across) {
    int black = 0;
    // The first pixel ends up as the highest bit: two black, two white and two black pixels give
    // 0b110011.
    for (int i = along; i < along + 6; ++i) black = black << 1 | IsBlack(row(i, across), level ? i : across);
    return black;
  };
  constexpr int kAllSix = 0b111111;
  const int defect = shade == Shade::kDark ? 0b110011 : 0b001100;
  const int last_line = level ? image.height() - 2 : image.width() - 3;
  // The window stops short of the last pixel: with 20 pixels along the edge the last start is 13,
  // which covers 13 to 18.
  const int last_start = (level ? image.width() : image.height()) - 7;
  for (int across = 1; across <= last_line; ++across) {
    for (int along = 0; along <= last_start; ++along) {
      if (six_black(along, across) != defect) continue;
      const int before = six_black(along, across - 1);
      // One side must be all black and the other all white. 0b111111 against 0 gives the full XOR;
      // two white sides give 0 and are skipped, which spares thin lines.
      if ((before != 0 && before != kAllSix) || (before ^ six_black(along, across + 1)) != kAllSix) continue;
      for (const int i : {along + 2, along + 3}) {
        (shade == Shade::kDark ? SetBlack : SetWhite)(row(i, across), level ? i : across);
      }
    }
  }
}

void AverageUnmasked(MutableImageView image, ImageView mask, PixelPoint pixel) {
  const Rect around = Rect{pixel.x, pixel.y, pixel.x, pixel.y}.Grown(1, 1).ClippedTo(image.bounds());
  // A fourth channel keeps its value.
  for (int channel = 0; channel < std::min(image.channels(), 3); ++channel) {
    int sum = 0;
    int count = 0;
    for (int y = around.top; y <= around.bottom; ++y) {
      for (int x = around.left; x <= around.right; ++x) {
        // Skips the pixel itself and its masked neighbours, whether filled already or not, so the
        // result does not depend on the order in which pixels are filled.
        if (IsBlack(mask.row(y), x)) continue;
        sum += image.pixel(x, y)[channel];
        ++count;
      }
    }
    // Deep inside a masked area there is nothing to average and the old value stays. The mean is
    // cut off, not rounded: 10 and 13 give 11.
    if (count > 0) image.pixel(pixel.x, pixel.y)[channel] = static_cast<uint8_t>(sum / count);
  }
}

}  // namespace

void SmoothBitonalImageA(MutableImageView image) { SmoothBitonalRows(image, true); }
void SmoothBitonalImageB(MutableImageView image) { SmoothBitonalRows(image, false); }

void SmoothBitonalImageC(MutableImageView image) {
  const int bytes = image.row_bytes();
  for (int y = 2; y <= image.height() - 3; ++y) {
    ForEachInkedByte(image.row(y), AllBytesOf(image), [&](int byte) {
      // The bumps of a byte are all found before any is removed, but later rows already see them
      // gone.
      int bumps = Bumps({image.row(y - 1), byte, bytes}, {image.row(y), byte, bytes}, {image.row(y + 1), byte, bytes});
      // The first and last bit of a row lack a neighbour on one side, so they are left as they
      // are.
      if (byte == 0) bumps &= ~PixelBit(0);
      if (byte == bytes - 1) bumps &= ~PixelBit(7);
      image.row(y)[byte] |= bumps;
    });
  }
}

void FillTwoPixelNotches(MutableImageView image) {
  // The second axis works on the image as already mended along the first.
  for (const Axis axis : kAxes) MendTwoPixelDefects(image, axis, Shade::kDark);
}

void RemoveTwoPixelBumps(MutableImageView image) {
  for (const Axis axis : kAxes) MendTwoPixelDefects(image, axis, Shade::kLight);
}

void FillMaskedPixelsByAverage(MutableImageView image, ImageView mask) {
  // Bitonal images are left unchanged. For others the mask is read at every pixel of the image, so
  // it must cover all of it.
  if (image.is_bitonal()) return;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (IsBlack(mask.row(y), x)) AverageUnmasked(image, mask, {x, y});
    }
  }
}

}  // namespace yelm
