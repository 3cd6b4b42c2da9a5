// Runs small pieces of a busy sheet, scribbled on and at odd resolutions, through the whole chain under odd settings.
#include <climits>
#include <cstdlib>
#include <string>

#include "choices.h"
#include "support/busy_sheet.h"
#include "support/page_call.h"
#include "support/pages.h"
#include "support/scratch_working_folder.h"

namespace yelm {
namespace {

// Repeated entries weight the draw: 4 of the 13 are 100 and 2 are 200, so ordinary resolutions
// come up more often than odd ones.
constexpr int kResolutions[] = {100, 100, 100, 100, 200, 200, 300, 20, 50, 72, 600, 1200, 2400};
constexpr int kValues[] = {0,   1,   1,    2,     3,         5,  8,  17,         50,     100,
                           255, 256, 1000, 32767, 1'000'000, -1, -7, -1'000'000, INT_MAX};
constexpr const char* kTokensWithNumber[] = {"_Do90DegreeRotation_",
                                             "_DoDespeck_",
                                             "_DoSharpen_",
                                             "_DoPreview_",
                                             "_DeviceType_",
                                             "_DocDimSmall_",
                                             "_DocDimLarge_",
                                             "_CameraPitch_",
                                             "_CameraFocalLength_",
                                             "_BarcodeMaxPerImage_",
                                             "_BarcodeSearchDirection_",
                                             "_DoScaleAfterPageDetection_"};
constexpr const char* kTokensWithCorners[] = {"_ExternalCornersFront_", "_ExternalBarcodeFront_",
                                              "_RecognizeTextSnippet_", "_ExternalTetragonSidesFront_"};

// Small enough that a run tries many, and large enough to hold a few lines of text, a table or the barcode.
constexpr Size kLargestPiece{200, 300};

// Anywhere on the sheet, up to the largest size.
Rect ChoosePiece(Choices& choose, Size sheet) {
  // Scales a byte to the whole sheet: 0 gives the first column and 255 the last.
  const int left = choose.Byte() * (sheet.width - 1) / 255;
  const int top = choose.Byte() * (sheet.height - 1) / 255;
  // The byte is inverted, so used-up input, which reads as zeros, gives the full 200 pixels and
  // 255 gives a single one. The minimum keeps the piece on the sheet when it starts near the right
  // edge.
  const int width = std::min(sheet.width - left, 1 + (255 - choose.Byte()) * (kLargestPiece.width - 1) / 255);
  const int height = std::min(sheet.height - top, 1 + (255 - choose.Byte()) * (kLargestPiece.height - 1) / 255);
  return {left, top, left + width - 1, top + height - 1};
}

// Draws a page in a fixed order: piece, resolutions, boxes, noise, format. Each step consumes
// bytes, so adding or moving one changes what a saved input stands for.
Image ChoosePage(Choices& choose) {
  static const Image kSheet = test::MakeBusySheet(100);
  const Rect piece = ChoosePiece(choose, kSheet.size());
  const int x_dpi = choose.Among(kResolutions);
  // 240 of the 256 byte values keep both resolutions equal; the rest draw a second one.
  const int y_dpi = choose.Byte() < 240 ? x_dpi : choose.Among(kResolutions);
  Image page(piece.size(), PixelFormat::kBgr, {x_dpi, y_dpi}, 0);
  for (int y = 0; y < page.height(); ++y) {
    // Copies three bytes per pixel, which relies on the sheet being BGR like the new page.
    std::copy_n(kSheet.row(piece.top + y) + 3 * piece.left, 3 * page.width(), page.row(y));
  }
  for (int boxes = choose.Byte() % 8; boxes > 0; --boxes) {
    const auto level = [&] { return static_cast<uint8_t>(choose.Byte()); };
    const Rect box = ChooseBox(choose, page.size());
    // Braced initializers are evaluated from left to right, so the three levels take their bytes
    // in a defined order.
    test::FillBox(page, box, {level(), level(), level()});
  }
  test::AddNoise(page, choose.Among(std::array{0, 0, 0, 30, 200}));
  // The format changes last because the copying and painting above work on BGR pixels.
  return test::InFormat(page, static_cast<PixelFormat>(choose.Byte() % 4));
}

std::string ChooseOperations(Choices& choose) {
  std::string operations = choose.Among(test::OperationsOfEveryModule());
  // Optional parts test for 1 and not 0, so used-up input adds none of them.
  if (choose.Byte() % 4 == 1) operations += test::kAsIs + "_MetadataCoordinatesInOrgImage_ ";
  for (int count = choose.Byte() % 3; count > 0; --count) {
    operations += choose.Among(kTokensWithNumber);
    operations += std::to_string(choose.Among(kValues)) + " ";
  }
  if (choose.Byte() % 4 == 1) {
    operations += choose.Among(kTokensWithCorners);
    // Coordinates run from -50 to 460, so corners may fall outside even the largest piece of 200
    // by 300.
    for (int i = 0; i < 8; ++i) operations += std::to_string(choose.Byte() * 2 - 50) + ",";
    operations += "1,1,1,4,0,1,9,0 ";
  }
  const auto& settings = test::DocumentedSettings();
  for (int count = choose.Byte() % 8; count > 0; --count) {
    // Two bytes are combined because one could reach only 256 settings. The first is read in its
    // own statement since the operands of + have no fixed order of evaluation.
    const int high_byte = choose.Byte();
    const test::DocumentedSetting& setting = settings[(high_byte * 256 + choose.Byte()) % settings.size()];
    operations += setting.tokens + test::Setting(setting.key, choose.Among(kValues));
  }
  return operations;
}

// Takes the choices by value and hands that one copy on by reference, so front page, operations
// and back page read consecutive bytes.
void Process(Choices choose) {
  const Image front = ChoosePage(choose);
  const std::string operations = ChooseOperations(choose);
  // One byte value in four adds a back page; otherwise an empty image is passed.
  const Image back = choose.Byte() % 4 == 1 ? ChoosePage(choose) : Image();
  // Printed and flushed before the page call, so the settings can be seen even if that call
  // crashes.
  if (std::getenv("YELM_FUZZ_VERBOSE") != nullptr) {
    std::printf("%d x %d at %d dpi: %s\n", front.width(), front.height(), front.x_dpi(), operations.c_str());
    std::fflush(stdout);
  }
  const test::ScratchWorkingFolder folder;
  const test::ProcessedPage page = test::ProcessPage(operations, front, back);
  // Besides crashes, this catches a successful call whose report opens like a JSON object but does
  // not parse. Other reports and failed calls are not checked.
  if (page.status == YELM_OK && page.report.starts_with("{") && !nlohmann::json::accept(page.report)) std::abort();
}

}  // namespace
}  // namespace yelm

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  yelm::Process(yelm::Choices({data, size}));
  return 0;
}
