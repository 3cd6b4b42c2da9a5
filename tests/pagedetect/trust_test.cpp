/*
 * Checks how far a found page is trusted and how the two faces of a sheet correct each other. A
 * FoundFace holds what detection would have produced for one face; a test alters part of it, then
 * evaluates that face alone or reconciles it with a second one. Duplex results are read back from
 * the same FoundFace, since reconciling changes its members through the DuplexFace.
 */
#include <gtest/gtest.h>

#include "made_up_outlines.h"
#include "pagedetect/trust/crop_confidence.h"
#include "pagedetect/trust/duplex.h"
#include "pagegeom/outline/rotated_rect.h"

namespace yelm {
namespace {

constexpr Size kImage = {1000, 1000};
constexpr Rect kFrontPage = {100, 100, 700, 900};
// The front page mirrored in an image 1000 wide: 1000 - 700 = 300 and 1000 - 100 = 900.
constexpr Rect kBackPage = {300, 100, 900, 900};

struct FoundFace {
  explicit FoundFace(const Rect& paper) : boundary(test::BoundaryAround(paper, kImage, 8)) {
    // This has to come before MeasureConfidences, which reads both page.second and rect.
    page = outline = {true, ToTetragon(paper), FitPageRectangle(0.01, kImage, boundary, nullptr, rect)};
    MeasureConfidences();
  }
  void MeasureConfidences() {
    ComputeCropConfidences(page.second, kAllSidesMask, {boundary, nullptr, BoundsOf(kImage), 18}, rect);
  }
  DuplexFace AsDuplex() { return {image, true, boundary, rect, fallback, page, outline}; }

  Image image = test::PlainImage(kImage, PixelFormat::kBitonal, kBlack);
  PageBoundary boundary;
  RotatedRect rect = {.found = true, .Confidence = 90, .DeskewType = kDeskewByRotation};
  bool fallback = false;
  CornerSetPair page;
  CornerSetPair outline;
};

TEST(CropConfidence, AnUntrustedSideMovesToTheMargin) {
  PageDetectSettings settings;
  settings.crop.min_ok_crop_confidence = {50, 50, 50, 50};
  for (const Side side : kSides) {
    FoundFace face(kFrontPage);
    EXPECT_NEAR(face.rect.CropConfidence, 100, 2);
    face.boundary.sides[side].resize(20);
    face.MeasureConfidences();
    EXPECT_LT(face.rect.side_crop_confidence[side], 30);

    Tetragon use_page = face.page.second;
    ASSERT_FALSE(EvaluateDetectionConfidence(settings, face.image, face.rect, face.boundary, nullptr, use_page));
    for (const Side other : kSides) {
      // The weakened side must have gone out to the image bounds, while the other three stay on
      // the paper.
      const Point corner = SideOf(use_page, other).from;
      EXPECT_NEAR(Across(other, corner), EndAt(other, SpanAcross(other, other == side ? BoundsOf(kImage) : kFrontPage)),
                  4);
    }
  }
}

TEST(CropConfidence, AStraightPageNeedsMoreSupportAtTopAndBottom) {
  PageDetectSettings settings;
  settings.crop.min_ok_crop_confidence = {50, 50, 50, 50};
  settings.crop.min_ok_crop_sides = 3;
  FoundFace face(kFrontPage);
  face.rect.side_crop_confidence = {60, 60, 60, 60};
  // All sides have 60 against a minimum of 50, yet on the straight page 60 is not enough at top
  // and bottom. That leaves two good sides where three are asked for, and the call returns true.
  // At 5 degrees the same numbers suffice and it returns false.
  EXPECT_TRUE(EvaluateDetectionConfidence(settings, face.image, face.rect, face.boundary, nullptr, face.page.second));
  face.rect.Angle = 5;
  EXPECT_FALSE(EvaluateDetectionConfidence(settings, face.image, face.rect, face.boundary, nullptr, face.page.second));
}

TEST(Duplex, TheOnlyFoundFaceIsMirroredOntoTheOther) {
  FoundFace front(kFrontPage);
  FoundFace back({400, 400, 500, 500});
  front.rect.side_crop_confidence = {10, 20, 30, 40};
  back.page.found = false;
  back.fallback = true;
  PageDetectSettings settings;
  settings.duplex.dx = 10;
  settings.duplex.dy = 4;
  EXPECT_TRUE(ReconcileDuplexSides(settings, front.AsDuplex(), back.AsDuplex()).back.carried_over);
  EXPECT_FALSE(back.fallback);
  // The front's 100 to 700 mirrors to 300 to 900; dx then takes 10 off and dy adds 4, giving 290
  // to 890 and 104 to 904.
  EXPECT_EQ(back.outline.first, ToTetragon(kBackPage.Shifted(-10, 4)));
  EXPECT_LT(test::CornerError(back.page.second, back.outline.first), 4);
  // Mirroring swaps left and right, so 10 and 20 change places while top and bottom keep theirs.
  EXPECT_EQ(back.rect.side_crop_confidence, (PerSide<int>{20, 10, 30, 40}));
}

TEST(Duplex, OnlyAClearlyWeakerFaceTakesTheOthersAngle) {
  for (const int confidence : {30, 41}) {
    FoundFace front(kFrontPage);
    FoundFace back(kBackPage);
    front.rect.Angle = 1;
    front.rect.Confidence = confidence;
    back.rect.Angle = 0.5;
    ReconcileDuplexSides({}, front.AsDuplex(), back.AsDuplex());
    // The back has confidence 90. Against it 30 is weak enough to give way and 41 is not. The
    // angle taken over changes sign, because the other face is seen mirrored.
    EXPECT_EQ(front.rect.Angle, confidence == 30 ? -0.5 : 1);
    EXPECT_EQ(back.rect.Angle, 0.5);
  }
}

TEST(Duplex, AWeakSideThatCutsPaperOffIsShared) {
  PageDetectSettings settings;
  settings.duplex.dx = 10;
  for (const int confidence : {40, 100}) {
    FoundFace front({200, 100, 700, 900});
    FoundFace back(kBackPage.Shifted(-20, 0));
    front.image.set_resolution({400, 400});
    front.rect.side_crop_confidence.left = confidence;
    ReconcileDuplexSides(settings, front.AsDuplex(), back.AsDuplex());
    // At a resolution of 400 the dx of 10 counts as 20 pixels, so the back's right side at 880
    // belongs at 1000 - 880 - 20 = 100 on the front. A front side at 200 would cut off 100 pixels
    // of paper; it moves out when its confidence is 40 and stays when it is 100.
    EXPECT_NEAR(front.page.second.top_left.x, confidence == 40 ? 100 : 200, 3);
    EXPECT_NEAR(back.page.second.top_right.x, 880, 3);
  }
}

}  // namespace
}  // namespace yelm
