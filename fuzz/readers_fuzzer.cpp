// Reads the machine-readable zone and the MICR line of made-up documents that are cut, scribbled on, turned, skewed,
// noisy and mislabelled in resolution, under every request the records can make. Only the strip that holds the code
// lines is kept, at 150 to 200 dpi, so that a run gets through many.
#include <cstdlib>
#include <map>

#include "choices.h"
#include "imaging/scaling/scaling.h"
#include "imaging/turning/quarter_turns.h"
#include "readers/cheque_reader.h"
#include "readers/documents.h"
#include "readers/mrz/mrz_reader.h"
#include "support/environment.h"
#include "support/pages.h"

namespace yelm {
namespace {

constexpr int kTrue = 0;  // the resolution at which the strip was made
constexpr int kResolutions[] = {kTrue, kTrue, kTrue, kTrue, 150, 200, 300, 600, 25, 72, 1200, 32767};
constexpr double kScales[] = {0.5, 0.6, 2.0 / 3};  // of the documents' 300 dpi
constexpr int kStripRows = 210;                    // at 300 dpi, down to 20 rows above the page's bottom edge
constexpr int kBelowStrip = 20;
constexpr double kSkews[] = {0, -0.5, 1, 2.5, -3, 6, -8};  // clockwise
constexpr int kBorders[] = {0, 5, 30};
constexpr int kNoises[] = {2, 0, 20, 120};

// The documents' code lines lie at their bottom edges.
Image CodeLineStrip(const Image& document, double scale) {
  const int bottom = document.height() - kBelowStrip;
  return *ScaleImageByFactors(document.Rows({bottom - kStripRows, bottom - 1}), scale, scale);
}

const std::vector<Image>& Strips() {
  static const auto kStrips = [] {
    const Image documents[] = {test::MakeIdentityDocument(test::kPassportZone),
                               test::MakeIdentityDocument(test::kCardZone), test::MakeCheque()};
    std::vector<Image> strips;
    for (const Image& document : documents) {
      for (const double scale : kScales) strips.push_back(CodeLineStrip(document, scale));
    }
    return strips;
  }();
  return kStrips;
}

// Scanning takes longer than reading, so each scan is made once and kept.
const Image& ChooseScan(Choices& choose) {
  static std::map<std::array<int, 4>, Image> scans;
  const int strip = choose.Byte() % Count(Strips());
  const std::array key{strip, choose.Byte() % int{std::size(kSkews)}, choose.Byte() % int{std::size(kBorders)},
                       choose.Byte() % int{std::size(kNoises)}};
  auto [at, added] = scans.try_emplace(key);
  if (added) {
    const test::ScanOptions scan{.skew_degrees = kSkews[key[1]], .border = kBorders[key[2]], .noise = kNoises[key[3]]};
    at->second = test::ScanPage(Strips()[strip], scan).image;
  }
  return at->second;
}

Image ChoosePage(Choices& choose) {
  const Image& scan = ChooseScan(choose);
  Image page = CopyImageRect(scan, ChooseBox(choose, scan.size(), 512));
  for (int boxes = choose.Byte() % 6; boxes > 0; --boxes) {
    const auto level = [&] { return static_cast<uint8_t>(choose.Byte()); };
    test::FillBox(page, ChooseBox(choose, page.size(), 512), {level(), level(), level()});
  }
  page = RotateImageQuarterTurns(page, static_cast<Turn>(choose.Byte() % 4));
  Image chosen = test::InFormat(page, static_cast<PixelFormat>(choose.Byte() % 4));
  const auto resolution = [&](int made) {
    const int chosen_dpi = choose.Among(kResolutions);
    return chosen_dpi == kTrue ? made : chosen_dpi;
  };
  chosen.set_resolution({resolution(scan.x_dpi()), resolution(scan.y_dpi())});
  return chosen;
}

// Anywhere on the page, and a little beyond it.
Point ChoosePoint(Choices& choose, Size page) {
  return {(choose.Byte() - 16) * page.width / 224.0, (choose.Byte() - 16) * page.height / 224.0};
}

void ReadZone(Choices& choose, ImageView page) {
  const int flags = choose.Byte();
  MrzResult mrz{.DetectOrientation = flags & 1,
                .FitLineBands = flags >> 1 & 1,
                .ReadCharacters = flags >> 2 & 1,
                .LineGiven = flags >> 3 & 1,
                .Orientation = flags >> 4 & 7};
  const LineReaderParams params = SetMrzReaderDefaults();
  std::copy_n(params.CandidateThresholds.begin(), std::size(mrz.Thresholds), mrz.Thresholds);
  mrz.Lines[0].FirstPoint = ChoosePoint(choose, page.size());
  mrz.Lines[0].SecondPoint = ChoosePoint(choose, page.size());
  static_cast<void>(ReadMrzInfo(page, params, mrz));
}

void ReadLine(Choices& choose, ImageView page) {
  const int flags = choose.Byte();
  ChequeResult cheque{.DetectOrientation = flags & 1,
                      .SearchBothDirections = flags >> 1 & 1,
                      .FitLineBands = flags >> 2 & 1,
                      .ReadCharacters = flags >> 3 & 1,
                      .MeasureOutline = flags >> 4 & 1,
                      .LineFound = flags >> 5 & 1};
  const LineReaderParams params = SetChequeReaderDefaults();
  std::ranges::copy(params.CandidateThresholds, cheque.LineThresholds);
  cheque.LineStart = ChoosePoint(choose, page.size());
  cheque.LineEnd = ChoosePoint(choose, page.size());
  static_cast<void>(ReadChequeInfo(page, params, cheque));
}

void Read(Choices choose) {
  test::InitLibrary();
  const Image page = ChoosePage(choose);
  if (choose.Byte() % 2 == 0) {
    ReadZone(choose, page);
  } else {
    ReadLine(choose, page);
  }
}

}  // namespace
}  // namespace yelm

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  yelm::Read(yelm::Choices({data, size}));
  return 0;
}
