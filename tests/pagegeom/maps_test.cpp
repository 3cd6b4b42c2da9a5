#include <gtest/gtest.h>

#include "core/random.h"
#include "imaging/geometry/measures.h"
#include "pagegeom/maps/homography.h"
#include "support/environment.h"

namespace yelm {
namespace {

TEST(Homography, TakesEachCornerOntoItsNamesake) {
  Random random(3);
  for (int trial = 0; trial < 300; ++trial) {
    CornerMatch match{ToTetragon({100, 200, 3000, 4000}), ToTetragon({0, 0, 2550, 3300})};
    for (const Corner corner : kCorners) {
      match.from.*corner = match.from.*corner + Point{random.Uniform(-3, 3), random.Uniform(-3, 3)} * trial;
    }
    const Result<Homography> map = ComputeHomographyFromCorners(match);
    ASSERT_TRUE(map.ok()) << trial;
    for (const Corner corner : kCorners) {
      ASSERT_LT(ComputePointDistance(*MapPointByHomography(*map, match.from.*corner), match.to.*corner), 1e-4);
    }
  }
  EXPECT_EQ(ComputeHomographyFromCorners({}).status(), kDegenerate);
  EXPECT_EQ(MapPointByHomography({1, 0, 0, 0, 1, 0, 0, 0, 1e-8}, {}).status(), kDegenerate);
}

}  // namespace
}  // namespace yelm
