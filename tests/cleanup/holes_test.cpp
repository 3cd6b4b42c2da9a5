/*
 * Draws synthetic gray pages with punched holes or print, scans them slightly skewed and runs hole
 * detection and then hole filling on the stored result. FilledScan does this whole chain in its
 * constructor, so a test draws its page first and afterwards only inspects the holes that were
 * kept and the filled image. The memory test goes round FilledScan and calls detection directly,
 * because there detection is expected to throw.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cleanup/holes/hole_detect_module.h"
#include "cleanup/holes/hole_fill_module.h"
#include "core/arithmetic.h"
#include "records/holes.h"
#include "stored_page.h"

namespace yelm::test {
namespace {

constexpr Bgr kBacking = {15, 15, 15};

Image Paper(int dpi = 300) { return Image({4 * dpi, 5 * dpi}, PixelFormat::kGray, {dpi, dpi}, 236); }

// Draws one horizontal run for each row of the disc. Boxes include both ends, so a diameter of 44
// gives radius 22 and a widest row of 45 pixels.
void Punch(MutableImageView page, PixelPoint centre, int diameter) {
  const int radius = diameter / 2;
  for (int dy = -radius; dy <= radius; ++dy) {
    const int half = RoundToInt(std::sqrt(radius * radius - dy * dy));
    FillBox(page, {centre.x - half, centre.y + dy, centre.x + half, centre.y + dy}, kBacking);
  }
}

// Scans the page, and finds and fills its holes.
struct FilledScan {
  explicit FilledScan(ImageView page, PixelFormat format = PixelFormat::kGray, const char* switched_off = "unused")
      : scan(ScanPage(page, {.skew_degrees = 2, .border = 40})), store(InFormat(scan.image, format)) {
    // The page corners and scanner background are written by hand, as no page detection runs here.
    // They must be in the store before the hole detector is called.
    store.EditDetected([&](PageDetectResults& results) {
      results.page = scan.corners;
      results.scanner_bkg = {.median = kBacking, .max = {30, 30, 30}};
    });
    store.Set("WZT.Fill.Holes.Enable");
    // The default key "unused" makes this line harmless, so one constructor serves tests with and
    // without a disabled setting.
    store.Set(switched_off, 0);
    EXPECT_EQ(CHoleDet::YRM_ProcessProc(store), kOk);
    EXPECT_EQ(CHoleFil::YRM_ProcessProc(store), kOk);
    holes = CHoleDet::YRM_LoadResults(store, Bag::kFrontSide).entries;
    // The result list can also hold entries that are not holes; the tests count and compare only
    // real ones.
    std::erase_if(holes, [](const HoleEntry& hole) { return !hole.is_hole(); });
  }

  int DarkPixelsAround(const HoleEntry& hole) { return CountDarkPixels(store.image(), hole.box.Grown(5, 5)); }

  Scan scan;
  StoredPage store;
  Vector<HoleEntry> holes;
};

TEST(PunchHoles, RoundAndSquareOnesVanishAtAnyResolution) {
  const std::pair<int, PixelFormat> cases[] = {
      {150, PixelFormat::kBgr}, {200, PixelFormat::kBgrx}, {300, PixelFormat::kBitonal}, {480, PixelFormat::kGray}};
  for (const auto& [dpi, format] : cases) {
    SCOPED_TRACE(dpi);
    const Image page = Paper(dpi);
    for (const int inches : {1, 4}) Punch(page, {dpi / 2, inches * dpi}, dpi / 4);
    // At 300 dpi the squares are 75 pixels wide, start at x = 1050 and lie near the right edge,
    // while the discs are centred at x = 150. That is why the side alone tells which kind to
    // expect below.
    for (const int inches : {1, 2})
      FillBox(page, BoundsOf({dpi / 4, dpi / 4}).Shifted(dpi * 7 / 2, inches * dpi), kBacking);
    FilledScan filled(page, format);
    ASSERT_EQ(filled.holes.size(), 4);
    for (const HoleEntry& hole : filled.holes) {
      EXPECT_EQ(hole.kind, hole.sides & SideBit(Side::kLeft) ? HoleKind::kRound : HoleKind::kRectangular);
      EXPECT_NEAR(hole.half_width, dpi / 8, 3);
      EXPECT_EQ(filled.DarkPixelsAround(hole), 0);
    }
  }
}

// The back, searched at four times its size, does not fit into the memory that the front leaves.
TEST(PunchHoles, AFaceThatCannotBeSearchedLeavesTheOtherUnsaved) {
  const Image front({600, 750}, PixelFormat::kGray, {300, 300}, 236);
  const Image back({1500, 1500}, PixelFormat::kBitonal, {60, 60}, kWhite);
  // The source images are made before the pool, so only the store's copies and the detector's work
  // draw on its 3 MiB. The front's copy takes 600 * 750 = 450,000 bytes of that.
  const ScopedPool pool(3 << 20);
  StoredPage store(front, back);
  store.Set("WZT.Fill.Holes.Enable");
  EXPECT_THROW(static_cast<void>(CHoleDet::YRM_ProcessProc(store)), std::bad_alloc);
  // Results are all or nothing: even the front gets no hole count and no done flag once the back
  // has failed.
  for (const Face face : kFaces) {
    EXPECT_FALSE(store.GetIntAttribute(GetSideBag(face), "CHoleDet.Num_Holes_Found.Int"));
    EXPECT_FALSE(store.GetIntAttribute(GetImageBag(face), "CHoleDet.Processing_Done.Bool"));
  }
}

TEST(PunchHoles, PrintIsLeftAlone) {
  const Image page = Paper();
  DrawText(page, {60, 400}, "OBD 0.8", {kSansBoldFont, 28});
  for (const int y : {600, 700, 800}) Punch(page, {150, y}, 44);  // bullets
  Punch(page, {150, 1100}, 165);
  // This disc has the size of a hole accepted at 300 dpi in the first test, but sits in the middle
  // of the page.
  Punch(page, {600, 750}, 75);
  FilledScan filled(page);
  EXPECT_TRUE(SamePixels(filled.store.image(), filled.scan.image));
}

TEST(PunchHoles, AKindThatIsSwitchedOffIsNotFilled) {
  const Image page = Paper();
  for (const int y : {500, 900}) Punch(page, {120, y}, 72);
  EXPECT_TRUE(FilledScan(page, PixelFormat::kGray, "CHoleDet.Find_Holes_Ind_Round.Bool").holes.empty());
}

TEST(PunchHoles, ATornHoleIsFoundByThePitchOfItsColumn) {
  for (const bool along_top : {false, true}) {
    const Image page = Paper();
    // Gives eleven punches, from 100 to 1100, which fit along either edge of the 1200 by 1500
    // page.
    for (int along = 100; along < 1150; along += 100)
      Punch(page, along_top ? PixelPoint{along, 90} : PixelPoint{90, along}, 48);
    // Joins the sixth punch, at 600, to the page edge. Its place still follows from the pitch of
    // 100 between its neighbours at 500 and 700, and the added entry comes last in the list.
    const Rect tear{0, 590, 90, 610};
    FillBox(page, along_top ? tear.Transposed() : tear, kBacking);
    const FilledScan filled(page);
    ASSERT_EQ(filled.holes.size(), 11);
    EXPECT_EQ(filled.holes.front().column_state, HoleColumnState::kMatched);
    EXPECT_EQ(filled.holes.back().column_state, HoleColumnState::kAdded);
  }
}

TEST(PunchHoles, TheBorderOfAPrintedBandRunsThroughTheFill) {
  const Image page = Paper();
  FillBox(page, {0, 500, 1199, 900}, {150, 150, 150});
  for (const int y : {500, 900}) Punch(page, {150, y}, 72);
  FilledScan filled(page, PixelFormat::kBgr);
  ASSERT_EQ(filled.holes.size(), 2);
  for (const int i : {0, 1}) {
    const auto [x, y] = filled.holes[i].center;
    // The first hole straddles the band's upper border, so the band lies below its centre; for the
    // second it lies above. An offset of 15 stays well inside the radius of 36, so both samples
    // are filled pixels.
    const int into_band = i == 0 ? 15 : -15;
    EXPECT_NEAR(PixelAt(filled.store.image(), x, y + into_band)[0], 150, 6);
    EXPECT_NEAR(PixelAt(filled.store.image(), x, y - into_band)[0], 236, 6);
  }
}

}  // namespace
}  // namespace yelm::test
