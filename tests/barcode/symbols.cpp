/*
 * Supplies barcode tests with symbols that a separate program, zint, has encoded. The text becomes
 * rows of '#' and ' ' modules, which can be widened, then drawn at an angle on a grey page with a
 * chosen module size and ink spread. Reading runs the page call on that page and turns its JSON
 * report into plain structs. Drawing returns its corners in the same order as reading does, so a
 * test can compare the two directly.
 */
#include "barcode/symbols.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/arithmetic.h"
#include "core/containers.h"
#include "support/environment.h"
#include "support/page_call.h"

namespace yelm::test {
namespace {

// Each hex digit gives four modules, highest bit first, so 'A' (1010) becomes bar, space, bar,
// space. A character that is neither a hex digit nor a space makes std::stoi throw.
std::string ModulesOf(const std::string& hex_digits) {
  std::string modules;
  for (const char digit : hex_digits) {
    if (digit == ' ') continue;
    const int bits = std::stoi(std::string(1, digit), nullptr, 16);
    for (int bit = 8; bit > 0; bit /= 2) modules += (bits & bit) != 0 ? '#' : ' ';
  }
  return modules;
}

std::string DecodeBase64(const std::string& encoded) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (const char c : encoded.substr(0, encoded.find('='))) {
    // At most six bits are left over from the characters before, so the mask loses nothing and
    // keeps `bits` from growing. For "TW", 19 and 22 give 1238 with 12 bits held; shifting out the
    // low 4 leaves 77, 'M'.
    bits = (bits & 0xFF) << 6 | alphabet.find(c);
    if ((count += 6) >= 8) bytes += static_cast<char>(bits >> (count -= 8));
  }
  return bytes;
}

// The share of a pixel, centred `along` pixels from the start of the row, that is ink.
double InkAt(const std::string& row, double along, const SymbolPlacement& placement) {
  constexpr int kSamples = 4;
  const char* modules = row.data();
  const double count = static_cast<double>(row.size());
  // Whatever lies beyond the row counts as paper. The test for `at >= 0` comes before the cast,
  // which would otherwise round -0.5 to module 0.
  const auto is_bar = [&](double at) { return at >= 0 && at < count && modules[static_cast<int>(at)] == '#'; };
  int inked = 0;
  for (int sample = 0; sample < kSamples; ++sample) {
    const double at = along + (sample + 0.5) / kSamples - 0.5;
    // Looking half the spread to either side moves both edges of a bar. With a module of 3 and a
    // spread of 1, a bar from 3 to 6 inks from 2.5 to 6.5. A spread of -1 needs both looks to hit,
    // which leaves 3.5 to 5.5.
    const bool before = is_bar((at - placement.ink_spread / 2) / placement.module);
    const bool after = is_bar((at + placement.ink_spread / 2) / placement.module);
    inked += (placement.ink_spread > 0 ? before || after : before && after) ? 1 : 0;
  }
  return static_cast<double>(inked) / kSamples;
}

}  // namespace

ModuleRows EncodeSymbol(Zint symbology, const std::string& text, const std::string& options) {
  // The text travels in a file, so the shell never sees its bytes; `options` do pass through the
  // shell.
  const ScratchFolder folder;
  WriteFile(folder / "text", text);
  const CommandResult dump = RunCommand("zint --dump --binary -b " + std::to_string(static_cast<int>(symbology)) + " " +
                                        options + " -i " + folder / "text");
  EXPECT_EQ(dump.exit_code, 0) << dump.output;
  ModuleRows rows;
  size_t width = 0;
  std::istringstream lines(dump.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("Warning")) continue;
    rows.push_back(ModulesOf(line));
    // For a row without bars rfind gives npos, and npos + 1 wraps to 0, so the row does not count
    // towards the width. Cutting at the last bar drops the spaces that fill up the final hex
    // digit.
    width = std::max(width, rows.back().rfind('#') + 1);
  }
  for (std::string& row : rows) row.resize(width);
  return rows;
}

ModuleRows WithRatio3To1(const ModuleRows& rows) {
  ModuleRows widened;
  for (const std::string& row : rows) {
    std::string& wider = widened.emplace_back();
    // The second module of a run is written twice, so "##" becomes "###" and a single module stays
    // single. This holds for runs of one or two only: four modules would become seven.
    for (size_t i = 0; i < row.size(); ++i) wider.append(i > 0 && row[i] == row[i - 1] ? 2 : 1, row[i]);
  }
  return widened;
}

Image BlankPage(Size size, int dpi) { return {size, PixelFormat::kGray, {dpi, dpi}, kSymbolPaper}; }

Tetragon DrawSymbol(MutableImageView page, const ModuleRows& rows, const SymbolPlacement& placement) {
  // Rows run downwards, so a positive angle turns clockwise: at 90 degrees `along` is (0, 1) and
  // `down` is (-1, 0).
  const Point along{std::cos(placement.degrees / kDegreesPerRadian), std::sin(placement.degrees / kDegreesPerRadian)};
  const Point down{-along.y, along.x};
  const double length = Count(rows[0]) * placement.module;
  const double height = Count(rows) * placement.row_height;
  const Point corner = placement.centre - along * (length / 2) - down * (height / 2);
  // On a pixel's corner, so that upright bars of whole pixels are sharp.
  const Point origin{std::round(corner.x), std::round(corner.y)};
  const Tetragon corners{origin, origin + along * length, origin + down * height,
                         origin + along * length + down * height};

  Rect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (const Corner name : kCorners) {
    const PixelPoint pixel{RoundToInt((corners.*name).x), RoundToInt((corners.*name).y)};
    // The margin leaves room for rounding and for ink that spreads past the outer bars.
    box = box.UnitedWith({pixel.x - 3, pixel.y - 3, pixel.x + 3, pixel.y + 3});
  }
  box = box.ClippedTo(page.bounds());
  for (int y = box.top; y <= box.bottom; ++y) {
    uint8_t* pixels = page.row(y);
    for (int x = box.left; x <= box.right; ++x) {
      // Distances are taken from the pixel's centre and projected on the symbol's two axes:
      // `depth` picks the row, the other one the place within it. Only edges along the row are
      // smoothed; a pixel belongs to one row entirely or to none.
      const double dx = x + 0.5 - origin.x;
      const double dy = y + 0.5 - origin.y;
      const double depth = dx * down.x + dy * down.y;
      if (depth < 0 || depth >= height) continue;
      const double ink =
          InkAt(rows[static_cast<int>(depth / placement.row_height)], dx * along.x + dy * along.y, placement);
      // Blends with what is already there: half ink on paper of 235 gives 235 + 0.5 * (25 - 235) =
      // 130.
      pixels[x] = static_cast<uint8_t>(pixels[x] + ink * (kSymbolInk - pixels[x]));
    }
  }
  return corners;
}

std::vector<ReportedBarcode> ReadBarcodes(const std::string& operations, ImageView page) {
  const ProcessedPage processed = ProcessPage(kAsIs + operations, page);
  EXPECT_EQ(processed.status, 0) << operations;
  if (processed.status != 0) return {};
  // Not const, because looking up an absent key then adds a null, and looping over null runs zero
  // times. A page without barcodes so gives an empty list.
  nlohmann::json side = processed.Json();
  std::vector<ReportedBarcode> barcodes;
  for (const nlohmann::json& entry : side["Barcodes"]["Barcode"]) {
    const auto corner = [&](const std::string& name) { return Point{entry[name + "x"], entry[name + "y"]}; };
    const std::string data = entry["Data"];
    barcodes.push_back({entry["Format"] == "Base_64" ? DecodeBase64(data) : data,
                        entry["Type"],
                        entry["Direction of Read"],
                        {corner("TL"), corner("TR"), corner("BL"), corner("BR")}});
  }
  return barcodes;
}

std::vector<std::string> TextsOf(const std::vector<ReportedBarcode>& barcodes) {
  std::vector<std::string> texts;
  for (const ReportedBarcode& barcode : barcodes) texts.push_back(barcode.text);
  return texts;
}

}  // namespace yelm::test
