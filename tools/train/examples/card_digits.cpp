// Digits of payment cards, as the local-contrast image in which they are read.
#include "core/arithmetic.h"
#include "drawing/figures.h"
#include "examples/examples.h"

namespace yelm::train {
namespace {

// One em high, centred on x = 0 and standing on y = 0.
Outline CardGlyph(Workshop& shop, const Face* face, int digit, double width_factor) {
  Outline glyph = face != nullptr ? face->Draw(static_cast<char>('0' + digit)) : DrawCardDigit(digit, shop.random);
  const Extent extent = glyph.Measure();
  const Point foot{(extent.low.x + extent.high.x) / 2, extent.high.y};
  glyph.Transform([&](Point p) { return Point{(p.x - foot.x) * width_factor, p.y - foot.y} / extent.height(); });
  return glyph;
}

// Raised digits show by the light on their slopes and by their tipping, flat ones by their ink alone.
Plane Photograph(Workshop& shop, Plane relief, double height) {
  Random& random = shop.random;
  const bool embossed = shop.Chance(0.6);
  Blur(relief, embossed ? height * random.Uniform(0.015, 0.04) : random.Uniform(0.4, 1.2));
  const double tint = embossed ? Around(random, 1) : 1;
  const Point light = Rotated({embossed ? height * random.Uniform(0.03, 0.08) : 0, 0}, random.Uniform(0, 2 * kPi));
  const double artwork_contrast = Square(random.Uniform(0, 0.7));
  const double noise = random.Uniform(0.005, 0.06);

  Plane photo = SmoothNoise(relief.size, height * Scale(random, 0.08, 1), random);
  for (int y = 1; y + 1 < photo.size.height; ++y) {
    for (int x = 1; x + 1 < photo.size.width; ++x) {
      const float* row = relief.row(y);
      const double shading =
          light.x * (row[x + 1] - row[x - 1]) + light.y * (relief.row(y + 1)[x] - relief.row(y - 1)[x]);
      const double artwork = artwork_contrast * photo.row(y)[x] * (1 - row[x]);
      photo.row(y)[x] = static_cast<float>(artwork + tint * row[x] + shading + random.Uniform(-noise, noise));
    }
  }
  return photo;
}

// The largest difference of each pixel from its 5 x 5 neighbours, stretched between its 5th and 95th percentile.
Image LocalContrast(const Plane& photo, const Rect& area, Random& random) {
  std::vector<float> contrast;
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) {
      float largest = 0;
      for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx)
          largest = std::max(largest, std::abs(photo.row(y + dy)[x + dx] - photo.row(y)[x]));
      }
      contrast.push_back(largest);
    }
  }
  std::vector<float> ranked = contrast;
  const auto percentile = [&](int percent) {
    const auto place = ranked.begin() + Count(ranked) * percent / 100;
    std::nth_element(ranked.begin(), place, ranked.end());
    return *place;
  };
  const float low = percentile(5);
  // The percentiles are those of a whole zone, which has more or less blank ground than one cell.
  const double gain = 255 / std::max(1e-3F, percentile(95) - low) * Scale(random, 0.7, 1.7);
  Image image(area.size(), PixelFormat::kGray, {});
  for (int i = 0; i < Count(contrast); ++i) {
    image.row(i / area.width())[i % area.width()] = ClampToByte(RoundToInt((contrast[i] - low) * gain));
  }
  return image;
}

}  // namespace

MaybeExample CardDigit(Workshop& shop) {
  Random& random = shop.random;
  const char* use = shop.Chance(0.5) ? "print" : shop.Chance(0.5) && shop.fonts.Has("ocr-a") ? "ocr-a" : "ocr-b";
  const Face* face = shop.Chance(0.5) ? &shop.PickFace(use) : nullptr;
  const double width_factor = random.Uniform(0.75, 1.05);
  const int digit = random.Below(10);
  const double pitch = random.Uniform(0.72, 0.92);

  Outline digits = CardGlyph(shop, face, digit, width_factor);
  for (const double neighbour : {-pitch, pitch}) {
    if (shop.Chance(0.75)) digits.Add(CardGlyph(shop, face, random.Below(10), width_factor), {neighbour, 0});
  }
  const double height = Scale(random, 22, 60);
  const Size size{RoundToInt(3.4 * height), RoundToInt(1.6 * height) + 8};
  const Point foot{size.width / 2.0, (size.height + height) / 2};
  digits.Transform([&](Point p) { return foot + p * height; });
  const Extent extent = digits.Measure();
  if (digits.empty() || extent.low.x < 1 || extent.high.x > size.width - 2) return std::nullopt;

  // A cell is about a pitch wide and as high as the band, and is placed by a profile, not by the digit itself.
  const double centre = foot.x + Around(random, 0.16) * height;
  const double half_width = pitch * height * random.Uniform(0.48, 0.58);
  const auto beyond = [&] { return (0.06 + Around(random, 0.14)) * height; };
  const Rect cell{RoundToInt(centre - half_width), RoundToInt(foot.y - height - beyond()),
                  RoundToInt(centre + half_width), RoundToInt(foot.y + beyond())};
  const Image contrast = LocalContrast(Photograph(shop, Rasterize(digits, size), height), cell, random);
  return Example{NormalizeGlyph(contrast, contrast.bounds()), static_cast<char>('0' + digit)};
}

}  // namespace yelm::train
