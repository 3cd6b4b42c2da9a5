// Reads the machine-readable zone and the MICR line of made-up documents that are cut, scribbled on, turned, skewed,
// noisy and mislabelled in resolution.
#include <cstdlib>

#include "choices.h"
#include "imaging/turning/quarter_turns.h"
#include "readers/cheque_reader.h"
#include "readers/documents.h"
#include "readers/mrz/mrz_reader.h"
#include "support/pages.h"

namespace yelm {
namespace {

constexpr int kResolutions[] = {300, 300, 300, 300, 150, 200, 600, 25, 72, 1200, 32767};

const Image& ChooseDocument(Choices& choose) {
  static const Image kDocuments[] = {test::MakeIdentityDocument(test::kPassportZone),
                                     test::MakeIdentityDocument(test::kCardZone), test::MakeCheque()};
  return kDocuments[choose.Byte() % std::size(kDocuments)];
}

Image ChoosePage(Choices& choose) {
  const Image& document = ChooseDocument(choose);
  test::ScanOptions scan{.skew_degrees = (choose.Byte() - 128) / 16.0,
                         .border = choose.Byte() % 80,
                         .noise = choose.Among(std::array{0, 2, 2, 20, 120})};
  Image page = test::ScanPage(document, scan).image;
  page.CropInPlace(ChooseBox(choose, page.size(), 512));
  for (int boxes = choose.Byte() % 6; boxes > 0; --boxes) {
    const auto level = [&] { return static_cast<uint8_t>(choose.Byte()); };
    test::FillBox(page, ChooseBox(choose, page.size(), 512), {level(), level(), level()});
  }
  page = RotateImageQuarterTurns(page, static_cast<Turn>(choose.Byte() % 4));
  Image chosen = test::InFormat(page, static_cast<PixelFormat>(choose.Byte() % 4));
  chosen.set_resolution({choose.Among(kResolutions), choose.Among(kResolutions)});
  return chosen;
}

void Read(Choices choose) {
  const Image page = ChoosePage(choose);
  if (choose.Byte() % 2 == 0) {
    MrzResult mrz{};
    static_cast<void>(ReadMrzInfo(page, SetMrzReaderDefaults(), mrz));
  } else {
    ChequeResult cheque{};
    static_cast<void>(ReadChequeInfo(page, SetChequeReaderDefaults(), cheque));
  }
}

}  // namespace
}  // namespace yelm

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  yelm::Read(yelm::Choices({data, size}));
  return 0;
}
