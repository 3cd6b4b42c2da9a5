/*
 * Turns a grey or colour page into a bitonal image in a single pass. The area to measure is first
 * drawn in from the page's outline; then edges are found in the weighted grey and, if the settings
 * ask for it, in colour channels. Pixels that the grey leaves undecided take a channel's decision,
 * and only then is a brightness threshold chosen, since that choice reads the merged decisions.
 * ChannelEdges carries levels, decisions and dark sides from step to step. Cleaning comes last and
 * works in place on the assembled image.
 */
#include "binarize/thresholding/channel_threshold.h"

#include "binarize/thresholding/brightness_threshold.h"
#include "core/arithmetic.h"
#include "imaging/bitonal/bit_fields.h"
#include "imaging/bitonal/components.h"
#include "imaging/bitonal/edge_smoothing.h"
#include "imaging/geometry/tetragon.h"

namespace yelm {
namespace {

using ChannelMaps = std::array<DecisionMap, 3>;

// Only the area for measuring shrinks; Assemble still writes the whole image.
MeasuredArea InnerArea(const BinarizeSettings& settings, ImageView image, const MeasuredArea& page) {
  MeasuredArea area{SetTetragonShrunk(page.outline, settings.Step_In, image.x_dpi())};
  // A mask that is uniform within the outline separates nothing there, so it is dropped, and
  // Assemble can then skip its lookups.
  if (!IsMaskAllBlackInTetragon(area.outline, page.pictures) &&
      !IsMaskAllWhiteInTetragon(area.outline, page.pictures)) {
    area.pictures = page.pictures;
  }
  // A backing mask of another size would not line up with the image's pixels, so it counts as
  // absent.
  if (settings.Avoid_Scanner_Bkg && page.backing.size() == image.size()) area.backing = page.backing;
  return area;
}

// Writes the contrast that an analysed channel ended with back into `contrasts`, which the caller
// reports. A channel that is not analysed keeps its entry and leaves an empty map.
Result<ChannelMaps> DecideColorChannels(const BinarizerSetup& setup, ImageView image, const MeasuredArea& area,
                                        std::array<int, 3>& contrasts) {
  ChannelMaps maps;
  for (const int channel : {kBlue, kGreen, kRed}) {
    const ColorChannelSettings& settings = setup.binarize.channels[channel];
    if (!settings.analyze) continue;
    YELM_ASSIGN(const Image plane, ConvertImageToGray(image, {channel == kBlue, channel == kGreen, channel == kRed}));
    YELM_ASSIGN(ChannelEdges edges,
                ThresholdChannelByContrast(setup, plane, area, {contrasts[channel], settings.allowed_contrast}));
    contrasts[channel] = edges.contrast;
    maps[channel] = std::move(edges.decisions);
  }
  return maps;
}

// A decision already made is not changed. The OR can stand for an assignment because
// kAwayFromEdges has no bits set.
YELM_VECTORISED void FillUndecided(uint8_t* __restrict decisions, const uint8_t* __restrict other, int width) {
  for (int x = 0; x < width; ++x) decisions[x] |= decisions[x] == kAwayFromEdges ? other[x] : 0;
}

// The channels count only in the combinations that the contrast slider offers: red, with green, with both others.
void MergeChannelMaps(const ChannelMaps& maps, MutableImageView decisions) {
  if (maps[kRed].empty() || (maps[kGreen].empty() && !maps[kBlue].empty())) return;
  // The order is a ranking, as only undecided pixels are filled: the grey outranks green, green
  // outranks red, and red outranks blue.
  for (const int channel : {kGreen, kRed, kBlue}) {
    for (int y = 0; y < maps[channel].height(); ++y)
      FillUndecided(decisions.row(y), maps[channel].row(y), decisions.width());
  }
}

YELM_VECTORISED void FlagWhite(const uint8_t* __restrict levels, const uint8_t* __restrict decisions,
                               const uint8_t* __restrict brightness, int width, uint8_t* __restrict white) {
  for (int x = 0; x < width; ++x) {
    // Bitwise operators keep the loop free of branches. With a threshold of 120, an undecided
    // level of 120 turns white and one of 119 black, while a dark side is black at whatever level.
    white[x] = (decisions[x] == kLightSideOfEdge) | ((decisions[x] == kAwayFromEdges) & (levels[x] >= brightness[x]));
  }
}

Image Assemble(const ChannelEdges& edges, const MeasuredArea& area, BrightnessThresholds thresholds) {
  const int width = edges.levels.width();
  Image bitonal = Image::Uninitialised(edges.levels.size(), PixelFormat::kBitonal, edges.levels.resolution());
  // Both buffers cover whole output bytes, so the groups of eight below may run past the width
  // without leaving them.
  Bytes white(8 * static_cast<size_t>(bitonal.row_bytes()), 1);
  Bytes brightness(white.size(), ClampToByte(thresholds.text));
  for (int y = 0; y < bitonal.height(); ++y) {
    for (int x = 0; x < width && !area.pictures.empty(); x += 8) {
      // The first pixel of a group decides for all eight.
      std::fill_n(&brightness[x], 8, ClampToByte(area.IsPicture(x, y) ? thresholds.pictures : thresholds.text));
    }
    FlagWhite(edges.levels.row(y), edges.decisions.row(y), brightness.data(), width, white.data());
    PackWhiteFlags(white.data(), width, bitonal.row(y));
  }
  return bitonal;
}

// Smoothing closes the gaps in small letters, so the unsmoothed image has the last word on the dark side of edges.
void ProtectSmallText(const BinarizeSettings& settings, const ChannelEdges& edges, int brightness,
                      MutableImageView bitonal) {
  const Image sharp =
      BinarizeByGradient(edges.sharp, {edges.sensitivity.gradient_threshold(), brightness, settings.Edge_Aggr});
  const int bytes = bitonal.width() / 8;
  for (int y = 0; y < bitonal.height(); ++y) {
    uint8_t* row = bitonal.row(y);
    const uint8_t* kept = edges.dark_sides.row(y);
    const uint8_t* sharp_row = sharp.row(y);
    // A set bit is white. Where `dark_sides` is white the assembled bit stays, elsewhere the sharp
    // one replaces it: kept 11110000, row 10101010 and sharp 11001100 give 10101100.
    for (int i = 0; i < bytes; ++i) row[i] = (kept[i] & row[i]) | (~kept[i] & sharp_row[i]);
  }
}

// The windows that find edges do not fit there.
void ThresholdBorder(ImageView levels, int brightness, MutableImageView bitonal) {
  const Rect inside{4, 4, levels.width() - 4, levels.height() - 4};
  for (int y = 0; y < levels.height(); ++y) {
    for (int x = 0; x < levels.width(); ++x) {
      // Jumps over the interior: at a width of 100, x goes from 4 straight to 97.
      if (inside.Contains(x, y)) x = inside.right + 1;
      (levels.row(y)[x] >= brightness ? SetWhite : SetBlack)(bitonal.row(y), x);
    }
  }
}

// The order matters: small components go first, so that ProtectSmallText can bring back strokes
// lost with them, and the border is set before the smoothing, which then sees its final state.
Status Clean(const BinarizeSettings& settings, const ChannelEdges& edges, int brightness, MutableImageView bitonal) {
  if (settings.Kill_Small_Diagonals) {
    YELM_TRY(RemoveComponentsBySize(
        bitonal, {settings.Min_Comp_Size, settings.Min_Slant_Length, settings.Min_Aspect_Ratio, 45}));
  }
  if (settings.Protect_Small_Text && settings.Smooth_Image) ProtectSmallText(settings, edges, brightness, bitonal);
  ThresholdBorder(edges.levels, brightness, bitonal);
  if (settings.Sand1x1) SmoothBitonalImageC(bitonal);
  if (settings.Fill1x1nh) SmoothBitonalImageB(bitonal);
  // Smoothing leaves the spare bits black, where whoever counts by bytes would take them for ink.
  for (int y = 0; y < bitonal.height(); ++y) bitonal.row(y)[bitonal.row_bytes() - 1] |= SpareBits(bitonal.width());
  return kOk;
}

}  // namespace

Result<BinarizedPass> BinarizeChannels(const BinarizerSetup& setup, ImageView image, const MeasuredArea& page,
                                       BinarizeThresholds thresholds) {
  const BinarizeSettings& settings = setup.binarize;
  const MeasuredArea area = InnerArea(settings, image, page);
  ChannelMaps channel_maps;
  // Declared outside the branch because `edges` may borrow its pixels until the function ends.
  Image converted;
  if (image.is_color()) {
    if (settings.AnalyzeColor) {
      YELM_ASSIGN(channel_maps, DecideColorChannels(setup, image, area, thresholds.channel_contrasts));
    }
    YELM_ASSIGN(converted, ConvertImageToGray(image, settings.gray_weights));
  }
  const ChannelOptions options{thresholds.contrast, settings.allowed_contrast, settings.Darken_Oversaturated};
  YELM_ASSIGN(ChannelEdges edges,
              ThresholdChannelByContrast(setup, image.is_color() ? converted : image, area, options));
  MergeChannelMaps(channel_maps, edges.decisions);

  const BrightnessThresholds brightness =
      thresholds.is_brightness_fixed() ? BrightnessThresholds{thresholds.brightness, thresholds.brightness}
                                       : ChooseBrightnessThresholds(settings, edges.levels, edges.decisions, area);
  Image bitonal = Assemble(edges, area, brightness);
  YELM_TRY(Clean(settings, edges, brightness.text, bitonal));
  // Only the text threshold is reported; the one for pictures stays within the pass.
  thresholds.brightness = brightness.text;
  thresholds.contrast = edges.contrast;
  return BinarizedPass{std::move(bitonal), thresholds, std::move(edges.decisions)};
}

}  // namespace yelm
