/*
 * Checks how images are created, allocated, cropped and validated, both through the exported C
 * functions and through the Image class. The tests move between an owning Image and a bare
 * ImageRecord, which is either released from an Image and then freed by hand, or an alias that
 * borrows an Image's pixels.
 */
#include "core/image.h"

#include <gtest/gtest.h>

#include "core/containers.h"
#include "support/environment.h"
#include "support/pages.h"

namespace yelm {
namespace {

// Pins the layout of the records that cross the library's border; a changed member stops the build
// here.
static_assert(sizeof(ImageRecord) == 56 && sizeof(MrzResult) == 2664 && sizeof(ChequeResult) == 472);

TEST(Image, IsCreatedWithItsNaturalStrideOrRefused) {
  test::InitLibrary();
  const struct {
    // Strides round up to a multiple of four: 33 bits need 5 bytes and get 8, and 5 pixels of 3
    // bytes need 15 and get 16. Refused requests leave the stride at zero.
    int bits, channels, width, height, status, stride;
  } cases[] = {{1, 1, 33, 2, 0, 8},  {24, 3, 5, 2, 0, 16}, {8, 1, 5, 2, 0, 8},
               {24, 4, 5, 2, 0, 20}, {16, 2, 5, 2, -9, 0}, {8, 2, 5, 2, -6, 0},
               {24, 1, 5, 2, -6, 0}, {8, 1, 0, 2, -9, 0},  {24, 4, INT32_MAX, INT32_MAX, -1, 0}};
  for (const auto& [bits, channels, width, height, status, stride] : cases) {
    ImageRecord record{};
    EXPECT_EQ(YELM_CreateImage(&record, bits, channels, width, height, 300, 300, 0), status);
    EXPECT_EQ(record.stride, stride);
    YELM_ReleaseImage(&record);
    // Releasing a record a second time must do no harm.
    YELM_ReleaseImage(&record);
  }
}

TEST(Image, TakesItsRowsOneByOneFromAFragmentedPool) {
  const test::ScopedPool pool(10000);
  {
    void* gap = AllocateMemory(4500);
    // The wedge keeps the freed 4500 bytes apart from the rest of the pool. An image of 600 * 10 =
    // 6000 bytes fits neither part, so each row gets a block of its own.
    const Bytes wedge(8);
    FreeMemory(gap);
    ImageRecord record = Image({600, 10}, PixelFormat::kGray, {}, 7).Release();
    EXPECT_EQ(record.single_rows, 10);
    EXPECT_EQ(record.rows[9][599], 7);
    // At most 4000 bytes are left, too few even for single rows.
    EXPECT_THROW(Image({600, 10}, PixelFormat::kGray, {}), std::bad_alloc);
    FreeImageRecord(record);
  }
  // Checked outside the inner block, once the wedge has been destroyed.
  EXPECT_TRUE(pool.IsClean());
}

TEST(Image, CopiesAndCropsRectangles) {
  const Image bitonal = test::RandomImage({40, 5}, PixelFormat::kBitonal);
  // Bitonal crops start on a byte, so the left edge moves from 13 to 8, and the right edge is cut
  // to 39. That makes 32 columns, beginning with the second byte of the row.
  const Image piece = CopyImageRect(bitonal, {13, 1, 99, 3});
  EXPECT_EQ(piece.size(), (Size{32, 3}));
  EXPECT_EQ(piece.row(0)[0], bitonal.row(1)[1]);
  EXPECT_TRUE(CopyImageRect(bitonal, {50, 0, 60, 3}).empty());

  Image color = test::RandomImage({9, 7}, PixelFormat::kBgr);
  const Image expected = CopyImageRect(color, {2, 3, 6, 5});
  color.CropInPlace({2, 3, 6, 5});
  EXPECT_TRUE(test::SamePixels(color, expected));
}

TEST(Image, ACallersRecordIsCheckedBeforeUse) {
  const Image image({24, 24}, PixelFormat::kGray, {300, 10});
  // Each call changes one field of a fresh alias, so the cases cannot affect each other.
  const auto check = [&](int32_t ImageRecord::*field, int value) {
    ImageRecord record = AliasRecord(image);
    record.*field = value;
    return CheckImageBuffer({50, 600, 200, 1}, record);
  };
  EXPECT_EQ(check(&ImageRecord::stride, 24), kOk);
  EXPECT_EQ(check(&ImageRecord::stride, 20), kStrideTooSmall);
  EXPECT_EQ(check(&ImageRecord::width, 23), kBadSize);
  EXPECT_EQ(check(&ImageRecord::height, 32768), kBadSize);
  EXPECT_EQ(check(&ImageRecord::bits, 24), kBadPixelFormat);
  // Only the horizontal resolution is tried, as the image already has 10 vertically and passes
  // with it.
  EXPECT_EQ(check(&ImageRecord::x_dpi, 10), kBadResolution);
}

TEST(Image, RowFieldsSeparateAndInterleaveAgain) {
  const Image image = test::RandomImage({4, 6}, PixelFormat::kGray);
  const Image before = CopyImageRecord(image);
  ImageRecord record = AliasRecord(image);
  SeparateRowFields(record);
  // After separation, row 1 holds what was row 2.
  EXPECT_EQ(record.rows[1][0], before.row(2)[0]);
  InterleaveRowFields(record);
  EXPECT_TRUE(test::SamePixels(*Checked(record), before));
}

}  // namespace
}  // namespace yelm
