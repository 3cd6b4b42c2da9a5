/*
 * Draws pages with FreeType, distorts them as a scanner would and compares images, working pixel
 * by pixel. PixelAt and SetPixel hide the differences between the pixel formats, and ForEachPixel
 * visits a box in row order. MakeTextPage sets random words with DrawText and records the text and
 * box of each line; ScanPage turns such a page and reports where its corners went. Random numbers
 * come from a seed, so equal options give equal pages. Fonts stay open in a shared cache once
 * loaded.
 */
#include "support/pages.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <stdexcept>

#include "core/arithmetic.h"
#include "core/containers.h"
#include "core/random.h"

namespace yelm::test {
namespace {

constexpr const char* kWords[] = {
    "the",     "of",      "and",    "harbour", "invoice", "morning", "quickly", "between", "letter",  "garden",
    "account", "should",  "people", "through", "number",  "village", "because", "journey", "payment", "window",
    "Monday",  "London",  "with",   "from",    "every",   "bridge",  "kitchen", "example", "history", "young",
    "that",    "receive", "public", "weather", "figure",  "plant",   "while",   "about",   "dozen",   "2047"};

// Keeps one face per path. The reference into the map lets FT_New_Face fill the entry in place,
// and callers must not free what they get. The size set on a face is shared too, which is why
// DrawText sets it again for its own pen.
FT_Face OpenFont(const std::string& path) {
  static FT_Library library = nullptr;
  static std::map<std::string, FT_Face> faces;
  if (library == nullptr) FT_Init_FreeType(&library);
  FT_Face& face = faces[path];
  if (face == nullptr && FT_New_Face(library, path.c_str(), 0, &face) != 0) throw std::runtime_error("no font " + path);
  return face;
}

void SetPixel(MutableImageView image, int x, int y, Bgr color) {
  if (image.is_bitonal()) {
    color[kGreen] < 128 ? SetBlack(image.row(y), x) : SetWhite(image.row(y), x);
  } else if (image.is_gray()) {
    image.row(y)[x] = color[kGreen];
  } else {
    std::ranges::copy(color, image.pixel(x, y));
  }
}

// A share of 0 keeps the first colour and 1 gives the second: from 240 to 20 at 0.5 adds -110,
// which makes 130.
Bgr Blend(Bgr from, Bgr to, double share) {
  for (int channel = 0; channel < 3; ++channel) from[channel] += RoundToInt((to[channel] - from[channel]) * share);
  return from;
}

Bgr SampleBilinear(ImageView image, Point at, Bgr outside) {
  // Floor, unlike a cast, also rounds down left of the page: at x = -0.5 the cell starts at -1,
  // and half of the outside colour is mixed with column 0. The page's edge thus fades into the
  // backing.
  const int x = static_cast<int>(std::floor(at.x));
  const int y = static_cast<int>(std::floor(at.y));
  const auto pixel = [&](int dx, int dy) {
    return image.bounds().Contains(x + dx, y + dy) ? PixelAt(image, x + dx, y + dy) : outside;
  };
  return Blend(Blend(pixel(0, 0), pixel(1, 0), at.x - x), Blend(pixel(0, 1), pixel(1, 1), at.x - x), at.y - y);
}

// With y pointing down, a positive angle turns clockwise: at 90 degrees (1, 0) goes to (0, 1), one
// pixel below.
Point Rotated(Point point, double sine, double cosine) {
  return {point.x * cosine - point.y * sine, point.x * sine + point.y * cosine};
}

void ForEachPixel(const Rect& area, auto visit) {
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) visit(x, y);
  }
}

}  // namespace

Rect DrawText(MutableImageView image, PixelPoint origin, const std::string& text, const Pen& pen) {
  FT_Face face = OpenFont(pen.font);
  // Character sizes are in 64ths of a point, and a width of 0 means the same as the height. 11
  // points at 300 dpi give an em of about 45.8 pixels.
  FT_Set_Char_Size(face, 0, RoundToInt(pen.points * 64), image.x_dpi(), image.y_dpi());
  Rect ink;
  FT_Pos advance = 0;  // 64ths of a pixel
  for (const unsigned char character : text) {
    FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_NO_HINTING);
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // FreeType measures bitmap_top upwards from the baseline while rows count downwards, hence the
    // subtraction. Dividing the summed advance, not that of a single character, keeps rounding
    // errors from building up along the line.
    const Rect glyph = BoundsOf({static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows)})
                           .Shifted(origin.x + static_cast<int>(advance / 64) + face->glyph->bitmap_left,
                                    origin.y - face->glyph->bitmap_top);
    ForEachPixel(glyph.ClippedTo(image.bounds()), [&](int x, int y) {
      const int coverage = bitmap.buffer[(y - glyph.top) * bitmap.pitch + x - glyph.left];
      SetPixel(image, x, y, Blend(PixelAt(image, x, y), pen.ink, coverage / 255.0));
    });
    // A space has an empty bitmap, so it moves the pen without stretching the box. The box takes
    // glyphs unclipped and may reach beyond the image.
    if (!glyph.empty()) ink = ink.empty() ? glyph : ink.UnitedWith(glyph);
    advance += face->glyph->advance.x;
  }
  return ink;
}

void FillBox(MutableImageView image, Rect box, Bgr color) {
  ForEachPixel(box.ClippedTo(image.bounds()), [&](int x, int y) { SetPixel(image, x, y, color); });
}

TextPage MakeTextPage(const PageOptions& options) {
  const auto pixels = [&](double inches) { return RoundToInt(inches * options.dpi); };
  TextPage page{Image({pixels(options.width_inches), pixels(options.height_inches)}, PixelFormat::kGray,
                      {options.dpi, options.dpi}, options.paper)};
  const int margin = pixels(options.margin_inches);
  // With the defaults the em is 46 pixels and the text 2100 wide, so a line may hold 2100 * 9 /
  // 230 = 82 characters.
  const int em = pixels(options.pen.points / 72);
  // A character takes a little over half an em at most, on average.
  const size_t line_length = (page.image.width() - 2 * margin) * 9 / (5 * em);
  Random random(options.seed);
  for (int baseline = margin + em; baseline < page.image.height() - margin; baseline += em * 3 / 2) {
    const auto word = [&] { return std::string(kWords[random.Below(Count(kWords))]); };
    std::string text = word();
    // The strict comparison leaves room for the joining space; the word that no longer fits is
    // dropped.
    for (std::string next = word(); text.size() + next.size() < line_length; next = word()) text += " " + next;
    page.lines.push_back({text, DrawText(page.image, {margin, baseline}, text, options.pen)});
  }
  return page;
}

Scan ScanPage(ImageView page, const ScanOptions& options) {
  const double sine = std::sin(options.skew_degrees * std::numbers::pi / 180);
  const double cosine = std::cos(options.skew_degrees * std::numbers::pi / 180);
  // Side of the upright box around the turned page, plus the border at both ends: without skew,
  // 2550 pixels become 2670.
  const auto extent = [&](int along, int across) {
    return RoundToInt(along * std::abs(cosine) + across * std::abs(sine)) + 2 * options.border;
  };
  const Size size{extent(page.width(), page.height()), extent(page.height(), page.width())};
  const Point page_centre = ToPoint({page.width() - 1, page.height() - 1}) / 2;
  const Point scan_centre = ToPoint({size.width - 1, size.height - 1}) / 2;

  Scan scan{Image(size, page.format(), page.resolution(), kWhite), ToTetragon(page.bounds())};
  for (const Corner corner : kCorners) {
    scan.corners.*corner = scan_centre + Rotated(scan.corners.*corner - page_centre, sine, cosine);
  }
  ForEachPixel(scan.image.bounds(), [&](int x, int y) {
    // Going back from scan to page gives each scan pixel a colour; turning the page's pixels
    // forwards would leave holes. The corners above go forwards, so their sine has the other sign.
    const Point on_page = page_centre + Rotated(ToPoint({x, y}) - scan_centre, -sine, cosine);
    SetPixel(scan.image, x, y, SampleBilinear(page, on_page, options.backing));
  });
  AddNoise(scan.image, options.noise, options.seed);
  return scan;
}

void AddNoise(MutableImageView image, int amplitude, int seed) {
  Random random(seed);
  for (int y = 0; y < image.height(); ++y) {
    for (uint8_t& sample : std::span(image.row(y), image.row_bytes())) {
      sample = ClampToByte(sample + random.Between(-amplitude, amplitude));
    }
  }
}

Image InFormat(ImageView image, PixelFormat format) {
  Image converted(image.size(), format, image.resolution(), kWhite);
  ForEachPixel(image.bounds(), [&](int x, int y) { SetPixel(converted, x, y, PixelAt(image, x, y)); });
  return converted;
}

Image RandomImage(Size size, PixelFormat format, int seed) {
  Image image(size, format, {300, 300});
  Random random(seed);
  for (int y = 0; y < image.height(); ++y) {
    for (uint8_t& byte : std::span(image.row(y), image.stride())) byte = random.Below(256);
  }
  return image;
}

Image FromArt(const std::vector<std::string>& rows, int dpi) {
  Image image({Count(rows.front()), Count(rows)}, PixelFormat::kBitonal, {dpi, dpi}, kWhite);
  ForEachPixel(image.bounds(), [&](int x, int y) {
    // The first row sets the width, and at() throws if a later one is shorter.
    if (rows[y].at(x) == '#') SetBlack(image.row(y), x);
  });
  return image;
}

std::vector<std::string> ToArt(ImageView image) {
  std::vector<std::string> rows(image.height());
  // Appending works because the visits go left to right within a row.
  ForEachPixel(image.bounds(), [&](int x, int y) { rows[y] += PixelAt(image, x, y)[kGreen] < 128 ? '#' : '.'; });
  return rows;
}

Bgr PixelAt(ImageView image, int x, int y) {
  if (image.is_color()) {
    const uint8_t* pixel = image.pixel(x, y);
    return {pixel[kBlue], pixel[kGreen], pixel[kRed]};
  }
  const uint8_t level = image.is_gray() ? image.row(y)[x] : IsBlack(image.row(y), x) ? kBlack : kWhite;
  return {level, level, level};
}

int CountDarkPixels(ImageView image, Rect area) {
  int count = 0;
  ForEachPixel(area.ClippedTo(image.bounds()), [&](int x, int y) { count += PixelAt(image, x, y)[kGreen] < 128; });
  return count;
}

bool SamePixels(ImageView a, ImageView b) {
  if (a.size() != b.size() || a.format() != b.format()) return false;
  bool same = true;
  ForEachPixel(a.bounds(), [&](int x, int y) { same = same && PixelAt(a, x, y) == PixelAt(b, x, y); });
  return same;
}

double CornerError(const Tetragon& a, const Tetragon& b) {
  double largest = 0;
  for (const Corner corner : kCorners) {
    const Point gap = a.*corner - b.*corner;
    const double distance = std::hypot(gap.x, gap.y);
    // std::max(largest, NaN) would return largest and hide a broken corner, so NaN counts as
    // infinitely far.
    largest = std::isnan(distance) ? HUGE_VAL : std::max(largest, distance);
  }
  return largest;
}

void SaveAsPnm(ImageView image, const std::string& path) {
  std::ofstream file(path, std::ios::binary);
  file << "P6\n" << image.width() << " " << image.height() << "\n255\n";
  ForEachPixel(image.bounds(), [&](int x, int y) {
    const Bgr color = PixelAt(image, x, y);
    // P6 wants red first. A uint8_t is streamed as a raw byte, not as digits.
    file << color[kRed] << color[kGreen] << color[kBlue];
  });
}

}  // namespace yelm::test
