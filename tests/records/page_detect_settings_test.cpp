/*
 * Checks how CSkwDet::YRM_LoadSettings turns the attributes of a store into PageDetectSettings for
 * one face and one bit depth. StoreWith fills the common bag of a new store; Load reads such a
 * store once and returns the Result, which a test either dereferences or asks for its status.
 * Tests that read one store again, for the other face or after changing it, keep the store
 * themselves and call the loader directly.
 */
#include "records/page_detect_settings.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/environment.h"

namespace yelm {
namespace {

using Keys = std::vector<std::pair<const char*, int>>;

AttributeStore StoreWith(const Keys& keys) {
  test::InitLibrary();
  AttributeStore store;
  for (const auto& [key, value] : keys) store.SetIntAttribute(Bag::kCommon, key, value);
  return store;
}

Result<PageDetectSettings> Load(const Keys& keys, int bits = 24, Face face = Face::kFront) {
  AttributeStore store = StoreWith(keys);
  return CSkwDet::YRM_LoadSettings(store, face, bits);
}

// A face prefix outranks a depth prefix, and the two together outrank either. At 1 bit on the back
// both binary (5) and back (3) could apply, and 3 is expected. The .Int on the key holding 4 shows
// that a key may also carry its type as a suffix.
TEST(PageDetectSettings, TheMostSpecificKeyWins) {
  const Keys keys = {
      {"CSkewDetect.dx", 1},      {"CSkewDetect.gray.dx", 2},          {"CSkewDetect.binary.dx", 5},
      {"CSkewDetect.back.dx", 3}, {"CSkewDetect.back.gray.dx.Int", 4}, {"CSkewDetect.back.trust_back_side", 0}};
  EXPECT_EQ(Load(keys, 24)->duplex.dx, 1);
  EXPECT_EQ(Load(keys, 8)->duplex.dx, 2);
  EXPECT_EQ(Load(keys, 1, Face::kBack)->duplex.dx, 3);
  EXPECT_EQ(Load(keys, 8, Face::kBack)->duplex.dx, 4);
  // The key with the back prefix holds 0, yet the setting is still true on the back, so the face
  // prefix has no effect on this one.
  EXPECT_TRUE(Load(keys, 8, Face::kBack)->duplex.trust_back_side);
}

// Each entry is the full set of keys for a store of its own. Where an entry holds several keys,
// the combination is what must be refused, such as both process checks at once or three grey
// weights that are all 0.
TEST(PageDetectSettings, UnusableValuesAreRefused) {
  const Keys cases[] = {
      {{"CSkewDetect.document_size.Int", 4}},
      {{"CSkewDetect.scale_down_factor.Int", 59}},
      {{"CSkewDetect.process_check_front.Bool", 1}, {"CSkewDetect.process_check_back.Bool", 1}},
      {{"CSkewDetect.rectangularize_projective", 0}, {"CSkewDetect.rectangularize_curvature", 0}},
      {{"CSkewDetect.recognize_text_snippet", 1},
       {"CSkewDetect.text_snippet_x1", 5},
       {"CSkewDetect.text_snippet_y2", 5}},
      {{"CSkewDetect.step_bkg_check", 0}},
      {{"CSkewDetect.color.Shadow_Step", 0}},
      {{"CSkewDetect.offsets.top", -1}},
      {{"CBinarize.Wei_Blue_To_Gray", -12}},
      {{"CBinarize.Wei_Blue_To_Gray", 0}, {"CBinarize.Wei_Green_To_Gray", 0}, {"CBinarize.Wei_Red_To_Gray", 0}},
      {{"CSkewDetect.num_lines_check_streaks", 0}},
      {{"CSkewDetect.min_num_lms_edges", 0}},
      {{"CSkewDetect.bw_white_skip", 0}},
      {{"CSkewDetect.Blur_Illum_Edge_Threshold", 0}},
      {{"CSkewDetect.Blur_Illum_Step_Y", -2}},
  };
  // The failure message prints keys[0], so an entry must hold at least one key.
  for (const Keys& keys : cases) EXPECT_EQ(Load(keys).status(), kInvalidSetting) << keys[0].first;
}

TEST(PageDetectSettings, BackgroundLimitsFollowTheGreenPair) {
  EXPECT_EQ(Load({})->background.original, BackgroundThresholds());
  EXPECT_EQ(Load({}, 1)->background.original, (BackgroundThresholds{0, {}, {}}));
  // Here the dark limit lies above the bright one. The 150 fills the first value and the whole
  // first triple, while the 200 lands only in the middle place of the second triple, between two
  // 255s.
  const Keys light = {{"CSkewDetect.org_dark_green_bkg_threshold", 200},
                      {"CSkewDetect.org_bright_green_bkg_threshold", 150}};
  EXPECT_EQ(Load(light)->background.original, (BackgroundThresholds{150, {150, 150, 150}, {255, 200, 255}}));
  EXPECT_EQ(Load({{"CSkewDetect.org_bright_gray_bkg_threshold", 40}}, 8)->background.original,
            (BackgroundThresholds{40, {}, {40, 40, 40}}));
}

TEST(PageDetectSettings, GeneralKeysStandInForSides) {
  const PageDetectSettings settings = *Load({{"CSkewDetect.min_ok_crop_confidence", 60},
                                             {"CSkewDetect.min_ok_crop_confidence_top", 30},
                                             {"CSkewDetect.Remove_Shadows_Left", 2}});
  // The key without a side gives 60 to the sides that have no key of their own; top, third in
  // PerSide, keeps its 30.
  EXPECT_EQ(settings.crop.min_ok_crop_confidence, (PerSide<int>{60, 60, 30, 60}));
  // No key here turns shadow removal on as a whole; the value 2 for the left side is enough.
  EXPECT_TRUE(settings.shadows.Remove_Shadows);
  EXPECT_EQ(settings.shadows.sides, (PerSide<ShadowEnd>{.left = ShadowEnd::kDarker}));
}

TEST(PageDetectSettings, WhatTheHostHasDoneIsNotRepeated) {
  AttributeStore store = StoreWith({{"rotate_angle", 150},
                                    {"polar_rotate_angle", 50},
                                    {"auto_deskew", 1},
                                    {"SystemConfig.WZTHardwareAvailable", 1},
                                    {"ZrvScsi.Deskew.Complete", 1}});
  const PageDetectSettings first = *CSkwDet::YRM_LoadSettings(store, Face::kFront, 8);
  // The store asks for auto_deskew, but its host flags also report the deskew as complete, so the
  // setting is loaded as false.
  EXPECT_FALSE(first.auto_deskew);
  // The keys count in hundredths and the sign is turned: the front gives -(150 + 50) / 100 = -2.0,
  // while the back leaves out the polar part, -150 / 100 = -1.5.
  EXPECT_EQ(first.skew.host_rotation_angle, -2.0);
  EXPECT_EQ(CSkwDet::YRM_LoadSettings(store, Face::kBack, 8)->skew.host_rotation_angle, -1.5);
}

TEST(PageDetectSettings, TheSensorIsLookedUpByModel) {
  AttributeStore store =
      StoreWith({{"CSkewDetect.estimate_pitch_roll_focal_dist", 1}, {"CSkewDetect.sensor_defaults_index", 13}});
  // Holds the store by reference, so each call loads afresh and sees the strings set in between.
  const auto camera = [&] { return CSkwDet::YRM_LoadSettings(store, Face::kFront, 24)->camera; };
  // The default index 13 is not enough by itself: with no manufacturer or model the estimate is
  // off, although its key is 1.
  EXPECT_FALSE(camera().estimate_pitch_roll_focal_dist);
  store.SetStringAttribute(Bag::kCommon, "CSkewDetect.Device_Manufacturer.String", "any");
  store.SetStringAttribute(Bag::kCommon, "CSkewDetect.Device_Model.String", "4S");
  EXPECT_EQ(camera().Focal_Length, 4.28);
  store.SetStringAttribute(Bag::kCommon, "CSkewDetect.Device_Model.String", "unheard of");
  EXPECT_EQ(camera().Sensor_Width, 8.8);
}

}  // namespace
}  // namespace yelm
