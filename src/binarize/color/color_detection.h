// Deciding whether a page has colour that is worth keeping.
#pragma once

#include "core/image.h"

namespace yelm {

struct ColorDetectSettings {
  int cluster_distance = 1;  // cells of the colour cube
  int cluster_limit = 128;
  int margin = 75;            // 300ths of an inch
  int background_share = 50;  // percent of the page
  int large_color_share = 15;
  int class_count = 26;  // pixels at 300 dpi that a reference colour needs
  int fringe_radius = 5;
  int dark_level = 64;
  double large_threshold = 25;  // scores
  double small_threshold = 6.6;
  int dark_gray = 64;
  int light_gray = 128;
  int horizontal_streaks = 3;  // for each colour
  int vertical_streaks = 7;
  int horizontal_streak_threshold = 40;  // pixels
  int vertical_streak_threshold = 40;
  int neutral_spread = 16;  // between the channels
  int light_margin = 32;    // below white
  int edge_strength = 48;
  int area_limit = 40;  // square inches; the same colour counts as much on any larger page
  int score_multiplier = 20;
  bool small_objects = true;
  bool drop_color_background = false;  // tinted paper alone does not make a colour page
};

enum class ColorContent { kNone = 1, kBackground = 3, kLargeArea = 4, kAboveLargeThreshold = 5, kSmallObjects = 6 };

struct ColorDetectResult {
  bool background_found = false;
  bool color_background = false;
  ColorContent content = ColorContent::kNone;
  double score = 0;
  int content_confidence = 0;  // percent
  int background_confidence = 0;
};

// kBadResolution under 20 dpi; kInvalidParameter for a page with a side under a tenth of an inch.
Result<ColorDetectResult> DetectPageColor(ImageView image, const Tetragon& outline,
                                          const ColorDetectSettings& settings);

}  // namespace yelm
