// Images that show what the profiler saw, for whoever tunes a scanner.
#pragma once

#include "pagedetect/sheet_face.h"

namespace yelm {

// The found edge points as square dots, the fitted side lines, the page's outline and the searched margins, over a
// colour copy of the image.
struct DetectionOverlay {
  ImageView image;
  const PageBoundary& boundary;
  CornerSetPair page;       // fitted, and enclosing
  CornerSetPair reference;  // another outline to compare with; drawn when found
  PerSide<int> correct;     // sides at which filler bands were looked for
  PerSide<int> offsets;     // units
  PixelPoint shift;         // by which the outlines and sides are moved before they are drawn
  int dot_half_size = 2;
};
Status SaveDetectionOverlay(const char* path, const DetectionOverlay& overlay);

// What a detection gave, with the settings that it ran with.
struct ProfilerOverlay {
  const PageDetectSettings& settings;
  ImageView image;
  const PageBoundary& boundary;
  const CornerSetPair& page;
};
// Writes the overlay and adds its name to the debug list; a list that cannot be opened is passed over.
Status SaveProfilerOverlay(const char* debug_list, const String& path, const ProfilerOverlay& overlay);
// Adds a line to the debug list; a list that cannot be opened is passed over.
void ListDebugImage(const char* debug_list, const String& path);

// A white grey page of 8.5 by 11 inches at 200 dpi with one of the bar patterns on it.
Status WriteTestPatternPage(const char* path, int pattern);

}  // namespace yelm
