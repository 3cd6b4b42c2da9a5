#include <gmock/gmock.h>

#include "barcode/symbols.h"
#include "support/page_call.h"

namespace yelm::test {
namespace {

TEST(BarcodeModule, ABlankPageHasNoBarcodes) {
  EXPECT_THAT(ReadBarcodes("_DoBarcodeDetection_1,6", BlankPage({400, 300})), testing::IsEmpty());
}

}  // namespace
}  // namespace yelm::test
