#include "readers/line/band_edges.h"

#include <gtest/gtest.h>

#include "support/pages.h"

namespace yelm {
namespace {

// A line of solid glyphs 30 pixels high whose run of fillers, a few pixels short of them at either edge, comes just
// before the two last glyphs, as in the second line of a passport's zone.
TEST(BandEdges, FollowTheFullGlyphsPastTheFillers) {
  constexpr int kPitch = 30;
  constexpr int kGlyphs = 44;
  constexpr int kTop = 85;
  constexpr int kHeight = 30;
  const struct {
    int fillers;
    std::vector<int> insets;  // taken in turn along the run
    double sag;
  } kCases[] = {{5, {3}, 0}, {5, {3}, 6}, {15, {2, 3}, 0}, {15, {3, 2, 2}, 6}, {15, {2}, -4}};
  for (const auto& [fillers, insets, sag] : kCases) {
    const auto is_filler = [&](int glyph) { return glyph >= kGlyphs - 2 - fillers && glyph < kGlyphs - 2; };
    const auto top_at = [&](double x) { return kTop + sag * (1 - Square((x - 700) / 700)); };
    Image page({1400, 200}, PixelFormat::kGray, {300, 300}, 230);
    CandidateBoxes candidates;
    double thickness_sum = 0;
    for (int glyph = 0; glyph < kGlyphs; ++glyph) {
      const int left = 40 + glyph * kPitch;
      const int inset = is_filler(glyph) ? insets[glyph % insets.size()] : 0;
      const int top = RoundToInt(top_at(left + 9)) + inset;
      const Rect box{left, top, left + 18, top + kHeight - 1 - 2 * inset};
      test::FillBox(page, box, {20, 20, 20});
      candidates.push_back({box, 128});
      thickness_sum += box.height() - 1;
    }
    const CodeLine line{.slope = 0, .offset = kTop + kHeight / 2 + sag / 2};

    const std::optional<BandEdges> edges = FitBandEdgeCurves(page, candidates, line, 2.5, ThinGlyphs::kWidened);
    ASSERT_TRUE(edges) << fillers << " " << sag;
    for (int glyph = 0; glyph < kGlyphs; ++glyph) {
      const double x = 49 + glyph * kPitch;
      EXPECT_NEAR(edges->top.At(x), top_at(x), 0.5) << fillers << " " << sag << " " << glyph;
      EXPECT_NEAR(edges->bottom.At(x), top_at(x) + kHeight - 1, 0.5) << fillers << " " << sag << " " << glyph;
    }
    EXPECT_EQ(Count(edges->glyphs), kGlyphs);
    EXPECT_DOUBLE_EQ(edges->mean_thickness.value_or(0), thickness_sum / kGlyphs);
  }
}

// A line photographed at a slant: its glyphs, and the steps between them, grow by more than half along it, so the
// fillers at its far end are thicker than the characters at its near end. Only the pitch tells them apart there.
TEST(BandEdges, TellTheFillersByThePitchUnderPerspective) {
  constexpr int kGlyphs = 44;
  constexpr double kMiddle = 120;
  constexpr double kFillerShare = 0.8;  // of a character's height at its place
  const struct {
    double near_pitch;
    double growth;  // of the pitch and height over the line
    int fillers;
  } kCases[] = {{24, 1.7, 15}, {24, 1.5, 15}, {26, 1.6, 8}};
  for (const auto& [near_pitch, growth, fillers] : kCases) {
    const double spread = (growth - 1) / (kGlyphs * near_pitch * (1 + growth) / 2);  // of the scale, per pixel
    const auto scale_at = [&](double x) { return 1 + spread * (x - 40); };
    const auto half_height_at = [&](double x) { return near_pitch * scale_at(x) / 2; };
    Image page({2200, 260}, PixelFormat::kGray, {300, 300}, 230);
    CandidateBoxes candidates;
    Vector<double> middles;
    double left = 40;
    for (int glyph = 0; glyph < kGlyphs; ++glyph) {
      const double pitch = near_pitch * scale_at(left);
      const double middle = left + 0.3 * pitch;
      const bool is_filler = glyph >= kGlyphs - 2 - fillers && glyph < kGlyphs - 2;
      const double half = half_height_at(middle) * (is_filler ? kFillerShare : 1);
      const Rect box{RoundToInt(left), RoundToInt(kMiddle - half), RoundToInt(left + 0.6 * pitch),
                     RoundToInt(kMiddle + half) - 1};
      test::FillBox(page, box, {20, 20, 20});
      candidates.push_back({box, 128});
      if (!is_filler) middles.push_back(middle);
      left += pitch;
    }
    const CodeLine line{.slope = 0, .offset = kMiddle};

    const std::optional<BandEdges> edges = FitBandEdgeCurves(page, candidates, line, 2.5, ThinGlyphs::kWidened);
    ASSERT_TRUE(edges) << growth;
    for (const double x : middles) {
      EXPECT_NEAR(edges->top.At(x), kMiddle - half_height_at(x), 0.75) << growth << " " << x;
      EXPECT_NEAR(edges->bottom.At(x), kMiddle + half_height_at(x) - 1, 0.75) << growth << " " << x;
    }
  }
}

}  // namespace
}  // namespace yelm
