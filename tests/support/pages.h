// Made-up pages whose truth is known. Nothing here uses the image operations that it helps to test.
#pragma once

#include <string>
#include <vector>

#include "core/image.h"

namespace yelm::test {

inline constexpr const char* kSerifFont = "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf";
inline constexpr const char* kSansFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
inline constexpr const char* kSansBoldFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf";
inline constexpr const char* kMonoFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
inline constexpr const char* kOcrBFont = "/usr/share/fonts/opentype/ocr-b/OCRB.otf";

struct Pen {
  const char* font = kSansFont;
  double points = 11;
  Bgr ink = {20, 20, 20};
};

// Writes on a grey or colour image from a point on the baseline, and returns the box of the ink.
Rect DrawText(MutableImageView image, PixelPoint origin, const std::string& text, const Pen& pen = {});
// In any format; a bitonal image gets black for a dark colour.
void FillBox(MutableImageView image, Rect box, Bgr color);

struct PrintedLine {
  std::string text;
  Rect box;
};

struct TextPage {
  Image image;  // grey
  std::vector<PrintedLine> lines;
};

struct PageOptions {
  double width_inches = 8.5;
  double height_inches = 11;
  int dpi = 300;
  double margin_inches = 0.75;
  uint8_t paper = 240;
  Pen pen;
  int seed = 1;
};

// A page full of English words.
TextPage MakeTextPage(const PageOptions& options = {});

struct Scan {
  Image image;  // in the page's format
  Tetragon corners{};
};

struct ScanOptions {
  double skew_degrees = 0;  // clockwise
  int border = 60;          // pixels of backing beyond the page's corners
  Bgr backing = {15, 15, 15};
  int noise = 2;  // largest deviation of a sample
  int seed = 1;
};

// A grey or colour page as a scanner sees it.
Scan ScanPage(ImageView page, const ScanOptions& options = {});
void AddNoise(MutableImageView image, int amplitude, int seed = 1);

// Grey is the green channel, and bitonal is grey cut at 128.
Image InFormat(ImageView image, PixelFormat format);
Image RandomImage(Size size, PixelFormat format, int seed = 1);
// A bitonal image from rows of text in which '#' is black, and back.
Image FromArt(const std::vector<std::string>& rows, int dpi = 300);
std::vector<std::string> ToArt(ImageView image);

// Bitonal pixels are 0 or 255, and grey ones are the same in all channels.
Bgr PixelAt(ImageView image, int x, int y);
int CountDarkPixels(ImageView image, Rect area);
// Equal in size, format and every pixel.
bool SamePixels(ImageView a, ImageView b);
// The largest distance between corresponding corners.
double CornerError(const Tetragon& a, const Tetragon& b);

// For looking at an image while debugging.
void SaveAsPnm(ImageView image, const std::string& path);

}  // namespace yelm::test
