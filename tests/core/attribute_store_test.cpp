/*
 * Checks how the attribute store resolves keys, types and images, and how modules read settings
 * and report status on top of it. Bags form a chain from image to side to common, and a lookup
 * walks up it until a value fits. The later tests rely on this: SettingsReader reads a common key
 * from an image bag, and RunModule leaves its done flag in the bag of the page it processed.
 */
#include "core/attribute_store.h"

#include <gmock/gmock.h>

#include "core/module.h"
#include "support/environment.h"
#include "support/pages.h"

namespace yelm {
namespace {

TEST(AttributeStore, FindsAKeyByItsStemThroughTheParentBags) {
  AttributeStore store;
  store.SetIntAttribute(Bag::kCommon, "Blank.Size.Int", 3);
  store.SetIntAttribute(Bag::kBackSide, "Blank.Size.Bool", 4);
  // The type suffix and letter case do not matter to an int lookup, so a key stored as Int is
  // found by asking for Bool.
  EXPECT_EQ(store.GetIntAttribute(Bag::kFrontImage, "blank.size.bool"), 3);
  // The back side's own value hides the common one.
  EXPECT_EQ(store.GetIntAttribute(Bag::kBackImage, "Blank.Size"), 4);
  // A byte or double lookup is stricter and does not take the value stored under the Int key.
  EXPECT_FALSE(store.GetByteAttribute(Bag::kCommon, "Blank.Size.Byte"));
  EXPECT_FALSE(store.GetDoubleAttribute(Bag::kCommon, "Blank.Size.Int"));

  store.SetIntAttribute(Bag::kCommon, "Blank.Size", 5);
  store.SetIntAttribute(Bag::kFrontSide, "Blank.Size.Byte", 300);
  EXPECT_EQ(store.GetIntAttribute(Bag::kCommon, "Blank.Size.Int"), 5) << "the bare key comes first";
  // The front side's 300 does not fit a byte, so the search goes on to the common bag and finds
  // the bare key's 5.
  EXPECT_EQ(store.GetByteAttribute(Bag::kFrontSide, "Blank.Size.Byte"), 5) << "300 is no byte";

  store.SetStringAttribute(Bag::kCommon, "Name.String", "text");
  EXPECT_EQ(store.GetStringAttribute(Bag::kFrontImage, "Name.Str"), "text");
  // An overlong key is simply not found.
  EXPECT_FALSE(store.GetIntAttribute(Bag::kCommon, std::string(300, 'k')));
}

TEST(AttributeStore, GivesABufferBackOnlyAsItsOwnType) {
  AttributeStore store;
  store.SetBufferAttribute(Bag::kFrontSide, "List.Buffer", Vector<int>{1, 2});
  EXPECT_THAT(*store.GetBufferAttribute<Vector<int>>(Bag::kFrontImage, "List"), testing::ElementsAre(1, 2));
  // Asking for another type yields null and not a reinterpreted buffer.
  EXPECT_EQ(store.GetBufferAttribute<String>(Bag::kFrontImage, "List"), nullptr);
}

TEST(AttributeStore, InvertsAnUnmarkedBitonalPageOnce) {
  AttributeStore store;
  // Stored by the plain setter, the bitonal image carries no mark of its polarity, so the first
  // read inverts it. The second read must find it marked and leave it. SetPageImage marks the
  // image at once, so the back is never inverted.
  store.SetImageAttribute(Bag::kFrontImage, "Image", test::FromArt({"#."}));
  store.SetPageImage(Face::kBack, test::FromArt({"#."}));
  for (int read = 0; read < 2; ++read) {
    EXPECT_EQ(test::ToArt(*store.GetImageAttribute(Bag::kFrontImage, "Image"))[0], ".#");
    EXPECT_EQ(test::ToArt(*store.GetImageAttribute(Bag::kBackImage, "Image"))[0], "#.");
  }
}

TEST(AttributeStore, ReplacesAnImageWhereItLies) {
  AttributeStore store;
  store.SetImageAttribute(Bag::kFrontSide, "Index.Image", test::FromArt({"#"}));
  // The new image replaces the entry found in the parent bag. A separate entry in the image bag
  // would leave the side's image at width 1.
  store.SetImageAttribute(Bag::kFrontImage, "Index", test::FromArt({"##"}));
  EXPECT_EQ(store.GetImageAttribute(Bag::kFrontSide, "Index.Image")->width(), 2);
}

TEST(SettingsReader, RefusesAValueOutsideItsRangeAndKeepsTheDefault) {
  AttributeStore store;
  store.SetIntAttribute(Bag::kCommon, "Step.Int", 0);
  SettingsReader read(store, Bag::kFrontImage);
  int step = 4;
  read("Absent.Int", step, kPositive);
  EXPECT_EQ(read.status(), kOk);
  // Zero is not positive, so the reader records an error and leaves the 4 in place. An absent key
  // does neither.
  read("Step.Int", step, kPositive);
  EXPECT_EQ(read.status(), kInvalidSetting);
  EXPECT_EQ(step, 4);
}

TEST(Module, TranslatesOnlyTheModulesOwnCodes) {
  // Codes without an entry, such as -1005 and 5, pass through unchanged.
  const std::pair<int, int> table[] = {{-24, -9}, {-16, -23}, {-9, -1}, {-1, -101}, {-1005, -1005}, {-2, -10}, {5, 5}};
  for (const auto& [module_code, status_code] : table)
    EXPECT_EQ(MapModuleErrorCode(ModuleCode(module_code)), Status{status_code}) << module_code;
  // What an algorithm answers is in the caller's numbering already, whatever the table says of that number.
  for (const Status status : {kInvalidParameter, kOutOfMemory, kCannotOpen, kBadSize, kBufferTooSmall, kBadNetwork})
    EXPECT_EQ(MapModuleErrorCode(status), status) << status.code();
  // Mapping twice must equal mapping once. Module code -9 becomes status -1, which stays -1,
  // although module code -1 would become -101.
  EXPECT_EQ(MapModuleErrorCode(MapModuleErrorCode(ModuleCode(-9))), kOutOfMemory);
}

TEST(Module, MapsFailuresAndRecordsSuccess) {
  AttributeStore store;
  store.SetPageImage(Face::kBack, test::FromArt({"#"}));
  store.SetIntAttribute(Bag::kCommon, "CNORIK.YRM_Timing.Bool", 1);
  store.SetIntAttribute(Bag::kCommon, "CNORIK.YRM_Timing_To_Buffer.Bool", 1);
  // The process is a plain function pointer, so the lambdas passed in must not capture anything.
  const auto run = [&](Status (*process)(ModulePage&)) {
    return RunModule(store, {"CTest.yrm", [](const AttributeStore&) { return true; }, process, "CTest.Done.Bool"});
  };
  EXPECT_EQ(run([](ModulePage&) { return kInvalidSetting; }), kInvalidParameter);
  EXPECT_EQ(run([](ModulePage&) { return ModuleCode(-2); }), kDegenerate);
  EXPECT_EQ(run([](ModulePage&) { return kInvalidParameter; }), kInvalidParameter);
  // Three failed runs must not have left the done flag; only the successful one below sets it.
  EXPECT_FALSE(store.IsOn(Bag::kBackImage, "CTest.Done.Bool"));

  EXPECT_EQ(run([](ModulePage&) { return kOk; }), kOk);
  EXPECT_TRUE(store.IsOn(Bag::kBackImage, "CTest.Done.Bool"));
  EXPECT_THAT(store.GetBufferAttribute<String>(Bag::kBackImage, kTimingBufferKey)->c_str(),
              testing::StartsWith("                     CTest.yrm  #    0:    Number:     1"));
}

}  // namespace
}  // namespace yelm
