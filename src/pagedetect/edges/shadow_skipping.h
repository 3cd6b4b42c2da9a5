// A photographed page throws a shadow whose outer border the edge search takes for the page.
#pragma once

#include "records/page_boundary.h"
#include "records/page_detect_settings.h"

namespace yelm {

// The edge of one line, moved past a shadow if the image, walking inwards, brightens clearly in every channel.
int SkipShadow(ImageView image, const ShadowSettings& settings, Side side, int line, int edge);
// The same for points that have been collected already.
void SkipShadowOnSidePoints(ImageView image, const ShadowSettings& settings, Side side, std::span<EdgePoint> points);

}  // namespace yelm
