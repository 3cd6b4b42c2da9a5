/*
 * Judges ink by the differences between a pixel's blue, green and red levels, and turns colour
 * zones into grey ones in which the print is dark. The two pixel tests share thresholds of lead,
 * while the grey conversion starts from an ink's measured differences: they give a type, the type
 * gives a dominant channel, and that channel gets the weight 1, the least. During conversion the
 * type also decides how a pixel's own colour shifts its grey level.
 */
#include "zones/zone_ink.h"

#include <cstdlib>

#include "core/arithmetic.h"

namespace yelm {
namespace {

// Levels by which an ink's own channel leads the others. Blue inks are the least saturated.
constexpr int kBlueLead = 6;
constexpr int kRedLeadOverBlue = 12;
constexpr int kStrongLead = 24;
constexpr int kNeutralSpread = 64;
constexpr int kInkTypeLead = 20;
constexpr int kNoiseLead = 4;

bool IsRed(Bgr pixel) {
  return pixel[kRed] > pixel[kBlue] + kRedLeadOverBlue && pixel[kRed] > pixel[kGreen] + kStrongLead;
}

// Red and blue have to be less than 12 apart here, while IsRed wants red more than 12 ahead of
// blue, so no pixel passes both.
bool IsMagenta(Bgr pixel) {
  return std::min(pixel[kRed], pixel[kBlue]) > pixel[kGreen] + kStrongLead &&
         std::abs(pixel[kRed] - pixel[kBlue]) < kRedLeadOverBlue;
}

bool IsGreen(Bgr pixel) { return pixel[kGreen] > std::max(pixel[kBlue], pixel[kRed]) + kStrongLead; }

int SpreadOf(int a, int b, int c) { return std::max({a, b, c}) - std::min({a, b, c}); }

InkType TypeOf(ColorDifferences ink) {
  // Whether one channel stands apart from two that are alike.
  const auto stands_out = [](int first, int second, int between) {
    // With RG 40, RB 30 and GB -10 red leads both others by more than 20, and those two differ by
    // 10, at most half of 40: reddish.
    return first > kInkTypeLead && second > kInkTypeLead && std::abs(between) <= std::max(first, second) / 2;
  };
  if (stands_out(ink.RG, ink.RB, ink.GB)) return InkType::kReddish;
  if (stands_out(-ink.RG, ink.GB, ink.RB)) return InkType::kGreenish;
  if (stands_out(-ink.RB, -ink.GB, ink.RG)) return InkType::kBluish;
  if (stands_out(-ink.RB, -ink.RG, ink.GB)) return InkType::kCyan;
  if (stands_out(-ink.GB, ink.RG, ink.RB)) return InkType::kMagenta;
  return stands_out(ink.GB, ink.RB, ink.RG) ? InkType::kYellow : InkType::kNeutral;
}

int DominantChannel(InkType type, ColorDifferences ink) {
  switch (type) {
    case InkType::kReddish:
      return kRed;
    case InkType::kGreenish:
      return kGreen;
    case InkType::kBluish:
      return kBlue;
    case InkType::kCyan:
      return ink.GB > 0 ? kGreen : kBlue;
    case InkType::kMagenta:
      return ink.RB > 0 ? kRed : kBlue;
    case InkType::kYellow:
      return ink.RG > 0 ? kRed : kGreen;
    default:
      return ink.GB <= 0 && ink.RB <= 0 ? kBlue : ink.RG <= 0 && ink.GB >= 0 ? kGreen : kRed;
  }
}

// From the leads of the ink's channel over the other two.
int CorrectionByLeads(int first, int second, int most_darkening) {
  // Leads of 30 and 12 darken by 8, the smaller lead less 4. If either lead is 4 or lower, nothing
  // darkens, and a channel more than 4 ahead of the ink's own lightens: leads of -10 and 3 give
  // +6.
  if (first > kNoiseLead && second > kNoiseLead) return -std::min(std::min(first, second) - kNoiseLead, most_darkening);
  return std::max(-first - kNoiseLead, 0) + std::max(-second - kNoiseLead, 0);
}

int ColorCorrection(InkType type, const uint8_t* pixel, int gray) {
  const int red = pixel[kRed];
  const int green = pixel[kGreen];
  const int blue = pixel[kBlue];
  if (type == InkType::kReddish) return CorrectionByLeads(red - green, red - blue, gray / 2);
  if (type == InkType::kBluish) return CorrectionByLeads(blue - green, blue - red, kWhite);
  if (type != InkType::kNeutral) return 0;
  const int spread = SpreadOf(red, green, blue);
  // A spread of 5 darkens by 15, one of 40 lightens by 16, and 20 to 24 leave the grey alone.
  return spread < kInkTypeLead ? spread - kInkTypeLead : std::max(spread - kStrongLead, 0);
}

}  // namespace

bool IsZoneInkPixel(Bgr pixel, ZoneColorFlags inks) {
  return (inks[kBlueInk] && pixel[kBlue] > pixel[kRed] + kBlueLead && pixel[kBlue] > pixel[kGreen]) ||
         (inks[kRedInk] && (IsRed(pixel) || IsMagenta(pixel))) || (inks[kGreenInk] && IsGreen(pixel)) ||
         (inks[kNeutralInk] && SpreadOf(pixel[kRed], pixel[kGreen], pixel[kBlue]) < kNeutralSpread);
}

bool IsForeignInkPixel(Bgr pixel, int color) {
  if (color < kBlueInk || color > kRedInk) return false;
  // Blue level with green counts as blue here, though not in IsZoneInkPixel.
  if (pixel[kBlue] > pixel[kRed] + kBlueLead && pixel[kBlue] >= pixel[kGreen]) return color != kBlueInk;
  return IsRed(pixel) ? color != kRedInk : IsGreen(pixel) && color != kGreenInk;
}

InkColorChoice ChooseInkGrayWeights(ColorDifferences ink, int penalty) {
  const InkType type = TypeOf(ink);
  // The dominant channel's lead over each channel. Settings may give differences that contradict each other.
  const std::array<int, 3> leads[] = {{0, -ink.GB, -ink.RB}, {ink.GB, 0, -ink.RG}, {ink.RB, ink.RG, 0}};
  // For a reddish ink with RG 40, RB 30 and GB -10 the weights are 31 for blue, 41 for green and 1
  // for red.
  const auto weight = [&](int channel) { return 1 + std::max(leads[DominantChannel(type, ink)][channel], 0); };
  return {type, {weight(kBlue), weight(kGreen), weight(kRed)}, penalty};
}

Image ConvertZoneToGray(ImageView color, const InkColorChoice& choice) {
  Image gray = Image::Uninitialised(color.size(), PixelFormat::kGray, color.resolution());
  for (int y = 0; y < color.height(); ++y) {
    uint8_t* row = gray.row(y);
    for (int x = 0; x < color.width(); ++x) {
      const uint8_t* pixel = color.pixel(x, y);
      const int level = choice.weights.GrayOf(pixel);
      row[x] = ClampToByte(level + choice.Penalty_Coe * ColorCorrection(choice.type, pixel, level) / 100);
    }
  }
  return gray;
}

Image CutGrayZone(ImageView page, const Rect& box, const FieldInk& ink) {
  const Image color = CopyImageRect(page, box);
  if (ink.inverted) InvertImageBytes(color);
  // Inversion changes the sign of channel differences. Inverted print gets differences of zero
  // instead, which make it neutral with three weights of 1.
  return ConvertZoneToGray(color,
                           ChooseInkGrayWeights(ink.inverted ? ColorDifferences() : ink.differences, ink.penalty));
}

}  // namespace yelm
