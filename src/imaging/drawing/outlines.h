// Page outlines, drawn over the image in which they were found.
#pragma once

#include "imaging/drawing/strokes.h"

namespace yelm {

void DrawTetragonSides(MutableImageView image, const Tetragon& outline, Stroke stroke);
// The dots are a pixel wider than the stroke on every side.
void DrawTetragonCorners(MutableImageView image, const Tetragon& outline, Stroke stroke);
// Each side between its two corners; fitted sides continue dotted, crop lines do not.
void DrawCurvedTetragonSides(MutableImageView image, const TetragonSides& sides, SideLine line, const Tetragon& corners,
                             Stroke stroke);
// Green sides, and a different colour for each corner.
void DrawTetragonWithCorners(MutableImageView image, const Tetragon& outline, int half_thickness, int dot_half_size);

enum class OutlineStyle {
  kPreview,    // the final outline alone, in bold green
  kDetection,  // the fitted outline in cyan and the final one in blue, both thin
};

// kPreview reads only `final_corners`, and the crop lines of `curved_sides`.
struct OutlineOverlay {
  Tetragon fitted_corners{};
  Tetragon final_corners{};
  const TetragonSides* curved_sides = nullptr;  // null joins the corners with straight lines
};
void DrawTetragon(MutableImageView image, OutlineStyle style, const OutlineOverlay& overlay);

}  // namespace yelm
