/*
 * Makes a grey image bitonal with one cut for flat areas and a local cut near edges. A row is
 * first compared with the fixed brightness. EdgeFinder then sums gradients over 5 x 5 pixels and
 * flags the pixels whose sum exceeds a limit, and DecideNearEdges replaces the flags of just those
 * pixels by a comparison with the darkest and brightest level in a 7 x 7 window. The rows have to
 * be visited from top to bottom because the sums roll along. Callers may also receive the decision
 * for each pixel.
 */
#include "binarize/thresholding/gradient_threshold.h"

#include <cstdlib>

#include "core/arithmetic.h"
#include "core/containers.h"
#include "imaging/bitonal/bit_fields.h"

namespace yelm {
namespace {

constexpr int kReach = 3;  // of the window in which the darkest and the brightest pixel are sought
constexpr int kWindow = 2 * kReach + 1;
// A gradient looks one pixel further than its own position, so five rows of them draw on seven
// rows of pixels, which is just the window of kReach.
constexpr int kGradientRows = 5;
// The lowest bit is sensor noise.
constexpr uint8_t kSignificantBits = 0xFE;

using Sums = Vector<int16_t>;

// The two vertical parts of the Sobel operator, halved.
YELM_VECTORISED void CombineRows(const uint8_t* __restrict above, const uint8_t* __restrict row,
                                 const uint8_t* __restrict below, int width, int16_t* __restrict smoothed,
                                 int16_t* __restrict slopes) {
  for (int x = 0; x < width; ++x) {
    // Halving keeps the later sums within 16 bits: smoothed values reach at most 508, gradients
    // 1016, and sums over 25 of them 25400.
    const uint8_t upper = (above[x] & kSignificantBits) / 2;
    const uint8_t lower = (below[x] & kSignificantBits) / 2;
    smoothed[x] = static_cast<int16_t>(upper + (row[x] & kSignificantBits) + lower);
    slopes[x] = static_cast<int16_t>(upper - lower);
  }
}

// Replaces the oldest row of gradients by a new one, in the sums too.
YELM_VECTORISED void RollGradients(const int16_t* __restrict smoothed, const int16_t* __restrict slopes, int width,
                                   int16_t* __restrict gradients, int16_t* __restrict sums) {
  const auto magnitude = [](int16_t value) { return std::max<int16_t>(value, static_cast<int16_t>(-value)); };
  for (int x = 1; x < width - 1; ++x) {
    // A vertical step from levels 100 to 150 has smoothed values of 200 and 300, so the gradient
    // is 100 in the two columns that touch the step.
    const auto across = static_cast<int16_t>(smoothed[x - 1] - smoothed[x + 1]);
    const auto down = static_cast<int16_t>(slopes[x - 1] + 2 * slopes[x] + slopes[x + 1]);
    const auto gradient = static_cast<int16_t>(magnitude(across) + magnitude(down));
    // `gradients` still holds the row that leaves the window, so its value must be subtracted
    // before the next line overwrites it.
    sums[x] = static_cast<int16_t>(sums[x] + gradient - gradients[x]);
    gradients[x] = gradient;
  }
}

// The mark for the light side is provisional here: it only says that an edge is near, and
// DecideNearEdges settles the side. The outer three columns are not written.
YELM_VECTORISED bool FlagEdges(const int16_t* __restrict sums, int width, int16_t limit, uint8_t* __restrict edges) {
  uint8_t any = 0;
  for (int x = kReach; x < width - kReach; ++x) {
    const auto sum = static_cast<int16_t>(sums[x - 2] + sums[x - 1] + sums[x] + sums[x + 1] + sums[x + 2]);
    // The step of 50 levels sums to 5 rows * 2 columns * 100 = 1000 when the window holds both
    // columns. As the limit is twice the threshold, thresholds below 500 find it.
    edges[x] = sum > limit ? kLightSideOfEdge : kAwayFromEdges;
    any |= edges[x];
  }
  return any != 0;
}

// The vertical half of the search for extremes; DecideNearEdges does the horizontal half on its
// results, which saves visiting all 49 pixels for each position.
YELM_VECTORISED void FindColumnExtremes(const uint8_t* const* rows, int width, uint8_t* __restrict darkest,
                                        uint8_t* __restrict brightest) {
  std::array<const uint8_t*, kWindow> window;
  std::copy_n(rows, kWindow, window.begin());
  for (int x = 0; x < width; ++x) {
    uint8_t low = kWhite;
    uint8_t high = kBlack;
    for (const uint8_t* row : window) {
      low = row[x] < low ? row[x] : low;
      high = row[x] > high ? row[x] : high;
    }
    darkest[x] = low;
    brightest[x] = high;
  }
}

// The cut lies a share of the way from the darkest neighbour to the brightest. That share, in 256ths, moves from
// `factor` on black towards 128 on mid-grey. Factors that fit a byte keep every product within 16 bits.
constexpr bool IsAboveLocalCut(uint8_t level, uint8_t low, uint8_t high, uint8_t factor) {
  // With a factor of 64, a low of 64 and a high of 192, the share is 64 + 64 - 32 = 96 and the
  // rise 96 * 128 / 256 = 48, so levels above 112 are light.
  const auto share = static_cast<uint16_t>(factor + low - static_cast<uint16_t>(factor * low) / 128);
  const auto rise = static_cast<uint8_t>(static_cast<uint16_t>(share * static_cast<uint8_t>(high - low)) / 256);
  return static_cast<uint8_t>(level - low) > rise;
}

// Serves factors outside 0 to 255. A factor of 300 with a low of 0 and a high of 200 asks for a
// rise of 234, which no pixel in the window reaches, so all are dark.
constexpr bool IsAboveLocalCut(uint8_t level, uint8_t low, uint8_t high, int64_t factor) {
  const auto share = static_cast<int16_t>(factor + low - factor * low / 128);
  return level - low > share * (high - low) / 256;
}

template <typename Factor>
YELM_VECTORISED void DecideNearEdges(const uint8_t* __restrict row, const uint8_t* __restrict darkest,
                                     const uint8_t* __restrict brightest, int width, Factor factor,
                                     uint8_t* __restrict edges, uint8_t* __restrict white) {
  for (int x = kReach; x < width - kReach; ++x) {
    uint8_t low = kWhite;
    uint8_t high = kBlack;
    for (int dx = -kReach; dx <= kReach; ++dx) {
      low = darkest[x + dx] < low ? darkest[x + dx] : low;
      high = brightest[x + dx] > high ? brightest[x + dx] : high;
    }
    const uint8_t light = IsAboveLocalCut(row[x], low, high, factor) ? kLightSideOfEdge : kDarkSideOfEdge;
    // `edges` acts as a mask: unflagged pixels keep the flag from the fixed brightness, flagged
    // ones take the lowest bit of `light`.
    white[x] = (white[x] & ~edges[x]) | (light & edges[x] & 1);
    edges[x] &= light;
  }
}

YELM_VECTORISED void FlagAbove(const uint8_t* __restrict row, int width, uint8_t level, uint8_t* __restrict white) {
  for (int x = 0; x < width; ++x) white[x] = row[x] > level;
}

// Sweeps down the image with a rolling window of gradient rows.
class EdgeFinder {
 public:
  // A threshold of -1 or less gives a limit of -2, which every sum exceeds, so all pixels that the
  // window reaches count as near an edge. The upper bound keeps the doubled value within 16 bits.
  EdgeFinder(ImageView gray, int threshold)
      : gray_(gray),
        limit_(static_cast<int16_t>(2 * std::clamp(threshold, -1, INT16_MAX / 2))),
        smoothed_(gray.width()),
        slopes_(gray.width()),
        sums_(gray.width()),
        gradients_(static_cast<size_t>(gray.width()) * kGradientRows) {}

  // Rows must be asked for in order. False when the row has no edge.
  bool FlagRow(int y, uint8_t* edges) {
    const int width = gray_.width();
    // Brings the sums up to rows y - 2 to y + 2. This reads row y + 3, so y must stay at least
    // three rows away from the lower end. The first call, for row 3, takes in rows 1 to 5.
    for (; next_ <= y + kGradientRows / 2; ++next_) {
      CombineRows(gray_.row(next_ - 1), gray_.row(next_), gray_.row(next_ + 1), width, smoothed_.data(),
                  slopes_.data());
      // The five slots are reused in turn: row 6 lands in slot 1 and pushes out row 1.
      RollGradients(smoothed_.data(), slopes_.data(), width, &gradients_[next_ % kGradientRows * width], sums_.data());
    }
    return FlagEdges(sums_.data(), width, limit_, edges);
  }

 private:
  ImageView gray_;
  int16_t limit_;
  int next_ = 1;
  Sums smoothed_;
  Sums slopes_;
  Sums sums_;
  Sums gradients_;
};

void ThresholdByGradient(ImageView gray, const GradientThresholds& thresholds, MutableImageView bitonal,
                         MutableImageView decisions) {
  const int width = gray.width();
  const int factor = thresholds.local_contrast;
  EdgeFinder finder(gray, thresholds.gradient);
  Bytes own_edges(width);
  Bytes darkest(width);
  Bytes brightest(width);
  Bytes white(8 * static_cast<size_t>(bitonal.row_bytes()), 1);
  for (int y = 0; y < gray.height(); ++y) {
    // `own_edges` needs no clearing between rows, because its outer columns are never written and
    // FlagEdges rewrites the others.
    uint8_t* edges = decisions.empty() ? own_edges.data() : decisions.row(y);
    if (!decisions.empty()) std::fill_n(edges, width, kAwayFromEdges);
    FlagAbove(gray.row(y), width, static_cast<uint8_t>(thresholds.brightness), white.data());
    // Rows without an edge skip the costly search for extremes and keep the result of the fixed
    // brightness.
    if (y >= kReach && y < gray.height() - kReach && finder.FlagRow(y, edges)) {
      FindColumnExtremes(gray.row_table() + y - kReach, width, darkest.data(), brightest.data());
      const auto decide = [&](auto typed_factor) {
        DecideNearEdges(gray.row(y), darkest.data(), brightest.data(), width, typed_factor, edges, white.data());
      };
      // The choice is made once for a row, so the inner loop contains only one kind of arithmetic;
      // the byte version works on narrower numbers.
      factor == ClampToByte(factor) ? decide(ClampToByte(factor)) : decide(int64_t{factor});
    }
    PackWhiteFlags(white.data(), width, bitonal.row(y));
  }
}

}  // namespace

// `decisions` may be empty; otherwise it needs the size of `gray`, and its former content is lost.
Image BinarizeByGradient(ImageView gray, const GradientThresholds& thresholds, MutableImageView decisions) {
  Image bitonal = Image::Uninitialised(gray.size(), PixelFormat::kBitonal, gray.resolution());
  ThresholdByGradient(gray, thresholds, bitonal, decisions);
  return bitonal;
}

}  // namespace yelm
