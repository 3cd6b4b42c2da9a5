/*
 * Finds out whether the paper of a page comes out as specks and, if so, how far the contrast
 * threshold can rise before the text suffers. RefineContrast leads: it whitens what cannot be
 * text, asks AnalyzeSpecks for a mask of the specks, and stops if that is empty. Otherwise it
 * builds a second mask of the characters, turns both masks into cumulative depth histograms of the
 * same grey image, and lets ChooseSpeckSafeContrast weigh one against the other. In the bitonal
 * images a set bit is white, so combining bytes with OR erases black and with AND adds it.
 */
#include "binarize/thresholding/speck_refinement.h"

#include <numeric>

#include "binarize/orientation/character_components.h"
#include "binarize/thresholding/dot_matrix.h"
#include "core/arithmetic.h"
#include "imaging/bitonal/black_counts.h"
#include "imaging/bitonal/despeckle.h"
#include "imaging/bitonal/pixel_window.h"
#include "imaging/scaling/bitonal_scaling.h"
#include "pagegeom/outline/outline_operations.h"
#include "text/finder/text_finder.h"

namespace yelm {
namespace {

constexpr int kDepthReach = 3;
constexpr int kNearlyAllPercent = 99;

// Replaces each byte of `target` by what `combine` makes of it and the byte of an image that is at least as large.
template <typename Combine>
void CombineBytes(MutableImageView target, ImageView other, Combine combine) {
  for (int y = 0; y < target.height(); ++y) {
    std::transform(target.row(y), target.row(y) + target.row_bytes(), other.row(y), target.row(y), combine);
  }
}

// The edges that can be text or specks.
Image Candidates(ImageView dark_sides, const MeasuredArea& area) {
  Image candidates = CopyImageRecord(dark_sides);
  WhitenOutsideTetragon(candidates, area.outline);
  if (!area.backing.empty()) CombineBytes(candidates, area.backing, std::bit_or<>());
  // The picture mask is black where pixels have to go, so it is inverted before the OR. The
  // backing mask is white there and serves as it is.
  if (!area.pictures.empty()) CombineBytes(candidates, area.pictures, [](int byte, int mask) { return byte | ~mask; });
  return candidates;
}

int PicturePercent(ImageView pictures) {
  if (pictures.empty()) return 0;
  // Black pixels per row as a share of the width: 1,500,000 of them on 2000 x 3000 pixels are 500
  // per row, or 25 percent.
  return MulDiv(CountBlackPixelsInBox(pictures, pictures.bounds()) / pictures.height(), 100, pictures.width());
}

// Removes the specks of an image and counts the tiles that had many. Specks along a line are a broken stroke.
int CountSpeckTiles(const SpeckSettings& settings, MutableImageView image) {
  const int columns = DivideRoundingUp(image.width(), settings.Block_Step);
  Vector<PointBox> tiles(static_cast<size_t>(columns) * DivideRoundingUp(image.height(), settings.Block_Step));
  FillBitonalDefectsByTile(image, Connectivity::kEight, tiles, settings.Block_Step, columns);
  return static_cast<int>(std::count_if(tiles.begin(), tiles.end(), [&](const PointBox& tile) {
    // A tile with fewer specks than Speck_Line_Min needs no spread. With more, their box must be
    // wide in both directions, since a long thin one is a line.
    const bool spread = std::min(tile.box.width(), tile.box.height()) - 1 > settings.Speck_Spread;
    return (tile.count < settings.Speck_Line_Min || spread) &&
           std::min(tile.count, settings.Max_Speck_Count - 1) >= settings.Min_Speck_Count;
  }));
}

// Turns a despeckled image into one of just the specks.
void KeepRemovedPixels(MutableImageView despeckled, ImageView original) {
  // The XOR marks the pixels that despeckling changed, and inverting it makes these black and all
  // others white.
  CombineBytes(despeckled, original, [](int after, int before) { return ~(after ^ before); });
}

int SmallestCharacter(const SpeckSettings& settings, int dpi) {
  if (dpi < 150) return settings.Thr_100_Min_Comp_Dim;
  if (dpi < 250) return settings.Thr_200_Min_Comp_Dim;
  return dpi < 350 ? settings.Thr_300_Min_Comp_Dim : settings.Thr_400_Min_Comp_Dim;
}

// Does not check bounds: the caller must stay 3 pixels away from each border. The window includes
// the pixel itself, so the depth is never negative.
int DepthAt(ImageView gray, int x, int y) {
  uint8_t brightest = 0;
  for (int row = y - kDepthReach; row <= y + kDepthReach; ++row) {
    for (int dx = -kDepthReach; dx <= kDepthReach; ++dx) brightest = std::max(brightest, gray.row(row)[x + dx]);
  }
  return brightest - gray.row(y)[x];
}

}  // namespace

Result<Image> BuildTextComponentMask(const BinarizerSetup& setup, ImageView candidates) {
  const SpeckSettings& settings = setup.binarize.specks;
  YELM_ASSIGN(const ComponentSet components, FindComponents(candidates));
  Image mask = CreateImageLike(candidates, kWhite);
  if (settings.Text_By_Auto_Orientation) {
    YELM_ASSIGN(const int found,
                FindCharacterComponents(candidates, setup.orientation, components, settings.Num_Text_Comp, mask));
    // 30 characters among 50 components are enough even if Min_Comp_Count is 100, because they
    // reach half. Without any components, 0 reaches half of 0 and the mask stays white.
    if (found >= setup.orientation.Min_Comp_Count || found >= Count(components) / 2) return mask;
  }
  // Too few characters to go by alone, but they stay beside those of the text lines.
  const Image lines =
      BuildTextLineMask(setup.find_text, candidates, components, SmallestCharacter(settings, candidates.x_dpi()));
  CombineBytes(mask, lines, std::bit_and<>());
  return mask;
}

Result<Image> AnalyzeSpecks(const SpeckSettings& settings, ImageView candidates, int picture_percent) {
  // The number of tiles that the area outside pictures would fill. 2480 x 3508 pixels with a step
  // of 100 make 869, and with 25 percent of pictures 651. Less than one tile must end here, as the
  // score divides by this number.
  const int64_t tiles =
      candidates.bounds().area() / settings.Block_Step / settings.Block_Step * (100 - picture_percent) / 100;
  if (tiles < 1) return Image();
  const auto score = [&](MutableImageView image) {
    return int64_t{settings.Speck_Score_Coeff} * CountSpeckTiles(settings, image) / tiles;
  };

  // At half the size, the same rules find specks that are twice as large.
  Image small = CopyImageRecord(candidates);
  // Scoring also removes the specks from the image it is given. The half-size copy is therefore
  // made from a page that has already lost its small ones.
  const bool has_small = score(small) > settings.Small_Speck_Thr;
  YELM_ASSIGN(const Image half, HalveBitonalImage(small));
  Image large = CopyImageRecord(half);
  // Scored even when the small specks suffice, because `large` must be despeckled before
  // KeepRemovedPixels can compare it with `half`.
  const bool has_large = score(large) > settings.Large_Speck_Thr;
  if (!has_small && !has_large) return Image();
  const int faint_print = settings.Image_Faint_DM_Thr;
  // The dots of such print would pass for specks, and a higher contrast could lose them.
  if (settings.DotMatrixCheck && CountDotMatrixLines(settings.dot_matrix, candidates, faint_print) > faint_print) {
    return Image();
  }

  KeepRemovedPixels(small, candidates);
  KeepRemovedPixels(large, half);
  YELM_ASSIGN(Image specks, EnlargeBitonalTwice(large, candidates.size()));
  // Enlarged specks are coarse, so this keeps only those of their pixels that were black in the
  // candidates. The small specks are then added.
  CombineBytes(specks, candidates, std::bit_or<>());
  CombineBytes(specks, small, std::bit_and<>());
  return specks;
}

DepthPercentages BuildDepthHistogram(ImageView gray, ImageView mask, const Tetragon& outline, int step) {
  DepthPercentages depths{};
  const Span rows = RowsInside(outline, gray.height());
  // Rows and columns both keep the distance that DepthAt needs. Columns 0 to 799 allow bytes 1 to
  // 97, so x stays between 8 and 783.
  for (int y = rows.first + kDepthReach; y <= rows.last - kDepthReach; y += step) {
    const Span columns = ColumnsInside(outline, y, gray.width());
    for (int byte = columns.first / 8 + 1; byte < columns.last / 8 - 1; byte += step) {
      ForEachPixelOf(mask.row(y)[byte] ^ kWhite, byte, [&](int x) { ++depths[DepthAt(gray, x, y)]; });
    }
  }
  // From counts per depth to counts up to each depth. If 30 of 200 pixels are at most 12 deep,
  // entry 12 ends up as 15 percent. An empty mask leaves all entries at 0.
  std::partial_sum(depths.begin(), depths.end(), depths.begin());
  if (const int total = depths.back(); total > 0) {
    for (int& count : depths) count = MulDiv(count, 100, total);
  }
  return depths;
}

// A contrast threshold loses the pixels that are not as deep. It goes up as far as the text allows, and then comes
// back for as long as that lets no speck return and still saves text worth saving.
int ChooseSpeckSafeContrast(const DepthPercentages& text, const DepthPercentages& specks, int allowed_loss,
                            int contrast) {
  // `contrast` is an index into both tables and must lie between 0 and 255. The allowance is added
  // to what is lost already: with 2 percent lost and 5 allowed, the rise stops before the text
  // loss passes 7.
  const int lost_already = text[contrast];
  int deepest = contrast;
  while (deepest < 255 && text[deepest + 1] <= lost_already + allowed_loss && text[deepest + 1] < kNearlyAllPercent) {
    ++deepest;
  }
  const int specks_removed = std::max(specks[deepest], kNearlyAllPercent);
  // Suppose the rise ended at 60, and `specks` holds 100 from 55 on but 99 at 54. If the text loss
  // stays high enough down to 55, the walk ends at 54 and the result is 55. It cannot pass below
  // `contrast` - 1, so the result is never lower than `contrast`.
  while (deepest >= contrast && specks[deepest] >= specks_removed &&
         (text[deepest] <= 0 || text[deepest] >= lost_already + allowed_loss / 2)) {
    --deepest;
  }
  return std::min(deepest + 1, 255);
}

Result<std::optional<int>> RefineContrast(const BinarizerSetup& setup, ImageView gray, ImageView dark_sides,
                                          const MeasuredArea& area, int contrast) {
  const BinarizeSettings& settings = setup.binarize;
  const Image candidates = Candidates(dark_sides, area);
  YELM_ASSIGN(const Image specks, AnalyzeSpecks(settings.specks, candidates, PicturePercent(area.pictures)));
  if (specks.empty()) return std::optional<int>();
  YELM_ASSIGN(const Image text, BuildTextComponentMask(setup, candidates));
  // Both histograms use the same outline and step, so that their percentages can be compared depth
  // by depth.
  const int refined = ChooseSpeckSafeContrast(BuildDepthHistogram(gray, text, area.outline, settings.Step),
                                              BuildDepthHistogram(gray, specks, area.outline, settings.Step),
                                              settings.specks.Allowed_Text_Loss_Perc, ClampToByte(contrast));
  return std::optional(std::min(refined, settings.allowed_contrast.last));
}

}  // namespace yelm
