/*
 * Draws a small page, turns it into a skewed scan, and supplies the operations strings and
 * settings with which tests run the library on it. MakeBusySheet places everything through Sheet,
 * whose coordinates do not depend on the resolution, and hands the finished page to ScanPage. The
 * two lists are built on first use and then kept, so the references returned stay valid; the
 * settings are read out of the settings document itself.
 */
#include "support/busy_sheet.h"

#include <regex>
#include <sstream>

#include "support/environment.h"
#include "support/page_call.h"
#include "support/pages.h"

namespace yelm::test {
namespace {

constexpr Bgr kInk = {20, 20, 20};
constexpr Bgr kBacking = ScanOptions().backing;

// Draws in hundredths of an inch.
class Sheet {
 public:
  // The page is 2.5 by 3 inches, so coordinates run from 0 to 249 across and 0 to 299 down.
  explicit Sheet(int dpi) : image_({dpi * 5 / 2, dpi * 3}, PixelFormat::kBgr, {dpi, dpi}, 238) {}

  ImageView image() const { return image_; }
  void Box(Rect box, Bgr color) {
    // Both ends of a box are inclusive. Taking the end as the start of the next hundredth less one
    // pixel lets neighbouring boxes meet without gap or overlap: at 200 dpi, 55 covers pixels 110
    // and 111, and 56 starts at 112. Below 100 dpi a box one hundredth wide can come out empty.
    FillBox(image_, {Pixels(box.left), Pixels(box.top), Pixels(box.right + 1) - 1, Pixels(box.bottom + 1) - 1}, color);
  }
  void Text(PixelPoint origin, const std::string& text, Bgr ink = kInk) {
    DrawText(image_, {Pixels(origin.x), Pixels(origin.y)}, text, {.points = 10, .ink = ink});
  }

 private:
  // Multiplies first, since dividing first would round every position down to a whole inch.
  int Pixels(int hundredths) const { return hundredths * image_.x_dpi() / 100; }

  Image image_;
};

void PunchHole(Sheet& sheet, PixelPoint centre) {
  constexpr int kRadius = 12;
  for (int rise = -kRadius; rise <= kRadius; ++rise) {
    // Half the width of the circle at this height: 12 in the middle row, 10 at a rise of 5, and 0
    // at the top and bottom, where one dot remains.
    const int reach = static_cast<int>(std::sqrt(kRadius * kRadius - rise * rise));
    sheet.Box({centre.x - reach, centre.y + rise, centre.x + reach, centre.y + rise}, kBacking);
  }
}

// "*A1*" in Code 39: the widths of bars and spaces in turn.
void DrawBarcode(Sheet& sheet, PixelPoint corner) {
  bool bar = true;
  for (const char digit : std::string_view("131131311131111311313113111131131131311")) {
    // A 1 becomes 2 hundredths wide and a 3 becomes 6. Spaces are not drawn, but they still move
    // the corner on.
    const int width = (digit - '0') * 2;
    if (bar) sheet.Box({corner.x, corner.y, corner.x + width - 1, corner.y + 35}, kInk);
    corner.x += width;
    bar = !bar;
  }
}

void DrawPicture(Sheet& sheet, Rect area) {
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) {
      // Keeps each channel between 40 and 199. The ramps wrap, which gives hard edges: blue climbs
      // to 198 at x = 79 and drops to 40 at x = 80.
      const auto level = [](int value) { return static_cast<uint8_t>(40 + value % 160); };
      sheet.Box({x, y, x, y}, {level(2 * x), level(3 * y), level(x + y)});
    }
  }
}

}  // namespace

Image MakeBusySheet(int dpi) {
  Sheet sheet(dpi);
  sheet.Text({55, 30}, "Please send the invoice");
  sheet.Text({55, 48}, "for order 20417 by Friday,");
  sheet.Text({55, 66}, "and keep this page with it.");
  sheet.Text({55, 84}, "PAID IN FULL", {40, 40, 210});
  sheet.Text({62, 115}, "Total 1,250.00");
  for (const int y : {98, 124}) sheet.Box({55, y, 230, y}, kInk);
  for (const int x : {55, 180, 230}) sheet.Box({x, 98, x, 124}, kInk);
  DrawPicture(sheet, {70, 140, 200, 225});
  DrawBarcode(sheet, {75, 245});
  // The holes reach from 18 to 42 across, clear of the text and table that start at 55.
  for (const int y : {70, 230}) PunchHole(sheet, {30, y});
  return ScanPage(sheet.image(), {.skew_degrees = 2, .border = dpi / 4}).image;
}

const std::vector<std::string>& OperationsOfEveryModule() {
  // Tokens and settings are joined by plain concatenation, so each literal has to end in a space.
  static const std::vector<std::string> kOperations = {
      kStraighten +
          "_DoHoleFill_ _DoBlankPageDetection_ _DoScannerBkgFill_ _DoContourCleaning_ _DoEdgeCleanup_ "
          "_DoBinarization_ _DoDespeck_2 _Do90DegreeRotation_4 _DoRemoveGraphicLines_ _DoRecognizeTextMP_ "
          "_DoFindTextHP_ _DoBarcodeDetection_1,2,6,7,8,9,11 _DoMergeFrontBack_ " +
          Setting("Halftone.Enable", 1) + Setting("CDetectMpHp.Enable", 1),
      kStraighten +
          "_DoGrayOutput_ _DoColorDetection_ _DoBackgroundSmoothing_ _DoSharpen_2 _FinalImageDPI_150 "
          "_DoHealthAnalysis_ _DoBarcodeDetection_1,2,6,102 " +
          Setting("CBarcode.ZarvoEngine.Bool", 0) + Setting("CColorAdj.Enable", 1),
      kStraighten + "_DeviceType_2 _DoBlurAndIlluminationCheck_ _DoEnhancedBinarization_ _DoColorDropOut_ ",
      "_DoSkewCorrectionAlt_ _DoScaleImageToDPI_150 _ProcessCheckFront_ _DoRecognizeTextMICR_ ",
      "_DeviceType_2 _DoPreview_ ",
  };
  return kOperations;
}

// A section's line "Read with ..." gives the tokens for the rows of its table.
const std::vector<DocumentedSetting>& DocumentedSettings() {
  static const std::vector<DocumentedSetting> kSettings = [] {
    // A row counts only if its second column starts with a digit or a minus sign, which leaves out
    // settings whose value there is text.
    const std::regex tokens_line("^Read with `([^`]*)`"), row(R"(^\| `([^`]+)` \| [-0-9])");
    std::vector<DocumentedSetting> settings;
    std::istringstream document(ReadFile(YELM_SETTINGS_DOCUMENT));
    std::string tokens;
    for (std::string line; std::getline(document, line);) {
      std::smatch match;
      // The tokens hold until the next such line, so a section without one takes over those of the
      // section before. The added space lets a setting be appended directly.
      if (std::regex_search(line, match, tokens_line)) tokens = match.str(1) + " ";
      // The match points into line, so the key is copied out before the next line is read.
      if (std::regex_search(line, match, row)) settings.push_back({match[1], tokens});
    }
    return settings;
  }();
  return kSettings;
}

}  // namespace yelm::test
