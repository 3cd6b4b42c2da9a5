/*
 * Decides whether the fainter side of a sheet shows nothing but the print of the other. Both sides
 * are halved, the back is mirrored so that the two lie the same way round, and each is marked
 * where it differs from its paper. The side with the larger total difference becomes the source,
 * the other the candidate. After registration, each inner content pixel of the candidate is looked
 * up in the source, and those without a match there are counted as content of its own. The
 * full-size images are only read; the candidate's blank flag is the one thing written back.
 */
#include "cleanup/blank/bleed_through.h"

#include "cleanup/blank/content_count.h"
#include "cleanup/blank/inner_page.h"
#include "cleanup/blank/page_border.h"
#include "cleanup/blank/side_registration.h"
#include "imaging/bitonal/despeckle.h"
#include "imaging/channel_dispatch.h"
#include "imaging/color/conversions.h"
#include "imaging/color/tetragon_levels.h"
#include "imaging/scaling/reduction.h"
#include "imaging/turning/quarter_turns.h"

namespace yelm {
namespace {

// The stronger side enters the registration with content up to this level; the fainter side is
// admitted up to Bright_Thr instead, as show-through is pale.
constexpr int kLightestPrint = 128;

// A side at half size, as it is seen from the front.
struct MarkedSide {
  SheetSide side;
  Image gray;
  Image content;  // not 0 where a pixel differs from the paper
  int64_t score = 0;
};

// The settings are handed in rather than taken from the side, so that both halves carry the
// front's.
Result<SheetSide> Halved(const SheetSide& side, const BlankPageSettings& settings) {
  YELM_ASSIGN(Image image, HalveImage(side.image));
  SheetSide half{settings, std::move(image), side.page, side.backing, side.holes};
  ScaleTetragon(half.page, 0.5, 0.5);
  for (HoleEntry& hole : half.holes) {
    hole.center = {hole.center.x / 2, hole.center.y / 2};
    hole.diameter /= 2;
  }
  return half;
}

// Left and right corners trade places as well as being mirrored; otherwise the left edge would end
// up to the right of the right one. In a width of 100, an outline from 10 to 80 becomes one from
// 19 to 89.
Tetragon MirrorTetragon(int width, const Tetragon& outline) {
  const auto mirrored = [&](Point point) { return Point{width - 1 - point.x, point.y}; };
  return {mirrored(outline.top_right), mirrored(outline.top_left), mirrored(outline.bottom_right),
          mirrored(outline.bottom_left)};
}

void MirrorSide(SheetSide& side) {
  MirrorImageHorizontally(side.image);
  side.page = MirrorTetragon(side.image.width(), side.page);
  for (HoleEntry& hole : side.holes) hole.center.x = side.image.width() - 1 - hole.center.x;
}

MarkedSide MarkPageContent(SheetSide side) {
  const BlankPageSettings& settings = side.settings;
  const Image& image = side.image;
  // Taken before the holes are painted, because they are painted in this colour and so drop out of
  // the content.
  const Bgr paper = BuildHistogramInShrunkTetragon(image, side.page, settings.Step_In);
  if (settings.Holes) PaintHolesWithColor(image, side.holes, paper);

  Image gray(image.size(), PixelFormat::kGray, image.resolution());
  Image content = CreateImageLike(gray);
  int64_t score = 0;
  const InnerPage inner(image, side.page, settings.Step_In);
  const int channels = ColorChannelsOf(image);
  const Span rows = inner.rows();
  for (int y = rows.first; y <= rows.last; ++y) {
    // A gray side has whole rows copied, while a colour side gets its luminance only within the
    // inner columns. Other pixels keep the value that the image was created with.
    if (image.is_gray()) std::copy_n(image.row(y), image.width(), gray.row(y));
    const Span columns = inner.ColumnsOf(y);
    for (int x = columns.first; x <= columns.last; ++x) {
      const uint8_t* pixel = image.pixel(x, y);
      if (channels > 1) gray.row(y)[x] = kLuminanceWeights.GrayOf(pixel);
      int largest = 0;
      int sum = 0;
      for (int channel = 0; channel < channels; ++channel) {
        const int difference = std::abs(pixel[channel] - paper[channel]);
        largest = std::max(largest, difference);
        sum += difference;
      }
      // The largest channel difference decides whether a pixel is content, but the sum goes into
      // the score. Differences of 20, 30 and 5 pass a threshold of 24 because of the 30, and add
      // 55.
      if (largest < settings.Page_Bkg_Thr) continue;
      content.row(y)[x] = kWhite;
      score += sum;
    }
  }
  return {std::move(side), std::move(gray), std::move(content), score};
}

// Black for content up to a level, then halved.
Result<Image> PrintMapOf(const MarkedSide& marked, int lightest) {
  const Image map = CreateImageLike(marked.gray);
  const int width = map.width();
  for (int y = 0; y < map.height(); ++y) {
    const uint8_t* gray = marked.gray.row(y);
    const uint8_t* content = marked.content.row(y);
    uint8_t* row = map.row(y);
    for (int x = 0; x < width; ++x) row[x] = gray[x] <= lightest && content[x] != 0 ? kBlack : kWhite;
  }
  return HalveImage(map);
}

// An upper bound on the grid of blocks, with two spare blocks each way for partial ones. Two
// images of 1275 by 1650 pixels at 150 dpi, with the default blocks of 15 by 75 pixels, give 87
// times 24, or 2088. A block that comes to 0 pixels at a low resolution is taken as 1 to keep the
// division valid.
int64_t MostBlocksOn(const BlankPageSettings& settings, ImageView front, ImageView back) {
  const auto blocks = [](int length, int block) { return int64_t{length / std::max(1, block) + 2}; };
  return blocks(std::max(front.height(), back.height()), PixelsAt(front.y_dpi(), settings.Match_Block_Height)) *
         blocks(std::max(front.width(), back.width()), PixelsAt(front.x_dpi(), settings.Match_Block_Width));
}

Result<SideRegistration> Register(const MarkedSide& source, const MarkedSide& candidate, int64_t max_blocks) {
  const BlankPageSettings& settings = source.side.settings;
  YELM_ASSIGN(const Image print, PrintMapOf(source, kLightestPrint));
  YELM_ASSIGN(const Image ghost, PrintMapOf(candidate, settings.Bright_Thr));
  return RegisterSides(settings, {source.gray, source.side.page, print}, {candidate.gray, candidate.side.page, ghost},
                       max_blocks);
}

// Leaves out the outermost rows and columns, so that a visitor may read the four neighbours of its
// pixel without checking bounds.
void ForEachInnerContentPixel(const MarkedSide& marked, auto visit) {
  const Rect inner = marked.content.bounds().Grown(-1, -1);
  for (int y = inner.top; y <= inner.bottom; ++y) {
    const uint8_t* content = marked.content.row(y);
    for (int x = inner.left; x <= inner.right; ++x) {
      if (content[x] != 0) visit(x, y);
    }
  }
}

// By how much each content pixel is darker than its brightest neighbour, where that makes it an edge.
Image EdgeMapOf(const MarkedSide& marked) {
  const Image& gray = marked.gray;
  Image edges = CreateImageLike(gray);
  ForEachInnerContentPixel(marked, [&](int x, int y) {
    const uint8_t* row = gray.row(y);
    // A pixel of 100 whose brightest neighbour is 130 has a step of 30, which passes a threshold
    // of 24. Pixels that are no edge stay 0, which is how FindUnexplainedContent tells them apart.
    const int step = std::max({row[x - 1], row[x + 1], gray.row(y - 1)[x], gray.row(y + 1)[x]}) - row[x];
    if (step > marked.side.settings.Page_Color_Edge_Thr) edges.row(y)[x] = static_cast<uint8_t>(step);
  });
  return edges;
}

// False as well when the window leaves the image.
bool AnyInWindow(ImageView levels, PixelPoint centre, int radius, auto test) {
  // A point mapped too close to the border, or outside, therefore explains nothing, and its pixel
  // is kept as content.
  if (!levels.bounds().Grown(-radius, -radius).Contains(centre.x, centre.y)) return false;
  for (int y = centre.y - radius; y <= centre.y + radius; ++y) {
    if (std::any_of(levels.row(y) + centre.x - radius, levels.row(y) + centre.x + radius + 1, test)) return true;
  }
  return false;
}

// What shows through is never much sharper or darker than the print that causes it.
Image FindUnexplainedContent(const MarkedSide& source, const MarkedSide& candidate, const SideRegistration& map,
                             int radius) {
  const BlankPageSettings& settings = source.side.settings;
  const Image source_edges = EdgeMapOf(source);
  const Image candidate_edges = EdgeMapOf(candidate);
  Image unexplained(candidate.gray.size(), PixelFormat::kBitonal, candidate.gray.resolution(), kWhite);
  ForEachInnerContentPixel(candidate, [&](int x, int y) {
    const PixelPoint behind = InverseMapPoint(map, x, y);
    const int edge = candidate_edges.row(y)[x];
    // With the default thresholds, an edge of 40 needs a source edge of at least 33 within the
    // window, and a flat pixel of 200 needs a source pixel darker than 232. Edges are compared by
    // sharpness alone and flat pixels by darkness alone.
    const auto is_as_sharp = [&](int step) { return step > edge - settings.BT_Edge_Thr; };
    const auto is_as_dark = [&](int level) { return level < candidate.gray.row(y)[x] + settings.BT_Gray_Thr; };
    const bool explained = edge != 0 ? AnyInWindow(source_edges, behind, radius, is_as_sharp)
                                     : AnyInWindow(source.gray, behind, radius, is_as_dark);
    if (!explained) SetBlack(unexplained.row(y), x);
  });
  return unexplained;
}

bool HasContentOfItsOwn(const SheetSide& side, MutableImageView unexplained) {
  // The side must be the candidate's own half, since its image is read at the coordinates of the
  // marks. Whitening comes before the count, so that shadows along the page edges do not pass for
  // content.
  WhitenOutsidePage(side, unexplained);
  // Specks that cannot be removed only err on the side of keeping the page.
  const int speck_size = PixelsAt(unexplained.x_dpi(), side.settings.Max_Speck_Size);
  static_cast<void>(DespeckleBitonal(unexplained, speck_size, Connectivity::kEight));
  return CountContentBitonal(side.settings, unexplained, side.page);
}

}  // namespace

Status DetectBleedThrough(SheetSide& front, SheetSide& back) {
  // Scores are sums over the channels, so they can be compared only between sides of equal depth.
  if (front.image.bits() != back.image.bits() || front.image.is_bitonal()) return kOk;
  const BlankPageSettings& settings = front.settings;
  YELM_ASSIGN(SheetSide half_front, Halved(front, settings));
  YELM_ASSIGN(SheetSide half_back, Halved(back, settings));
  MirrorSide(half_back);
  // The radius and the block limit are worked out here because the halves are moved from just
  // below.
  const int radius = PixelsAt(half_front.image.x_dpi(), settings.BT_Radius);
  const int64_t max_blocks = MostBlocksOn(settings, half_front.image, half_back.image);

  MarkedSide source = MarkPageContent(std::move(half_front));
  MarkedSide candidate = MarkPageContent(std::move(half_back));
  const bool front_is_fainter = candidate.score > source.score;
  // On a tie the back stays the candidate. Each outline, image and score moves along with its
  // side, and both sides are already seen from the front, so nothing else needs turning.
  if (front_is_fainter) std::swap(source, candidate);

  YELM_ASSIGN(const SideRegistration map, Register(source, candidate, max_blocks));
  const Image unexplained = FindUnexplainedContent(source, candidate, map, radius);
  (front_is_fainter ? front : back).blank = !HasContentOfItsOwn(candidate.side, unexplained);
  return kOk;
}

}  // namespace yelm
