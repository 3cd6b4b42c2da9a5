// The strip of the page that a code line runs through, and its upright image.
#pragma once

#include "pagegeom/maps/point_maps.h"
#include "pagegeom/rectify/rectification_target.h"
#include "readers/cells/pitch_cell.h"
#include "readers/line/band_edges.h"

namespace yelm {

// What the readers know of a line's place in the page.
struct LineBandGeometry {
  int LineCharCount = 0;
  double LineSlope = 0;
  double LineOffset = 0;
  double LineCharSize = 0;  // pixels
  TetragonSides BandSides;
  Tetragon BandCorners{};
  // The bottom-right corners of the first and the last cell, unless that is blank.
  std::optional<Point> FirstCharPoint;
  std::optional<Point> LastCharPoint;
};

struct BandStyle {
  double end_margin = 0;  // character heights by which the band stays clear of the page's edges
  double aspect = 1;      // of a cell in the upright image: the character height over the pitch
  ThinGlyphs thin_glyphs = ThinGlyphs::kAsMeasured;
};

// A band made level, bitonal and readable from left to right.
struct UprightBand {
  Image image;
  double character_height = 0;  // in its own pixels
  double tolerance = 0;         // likewise

  int enlargement = 1;
  Turn turn = Turn::kNone;
  UprightToPhotoMap to_page;

  Result<Point> InPage(PixelPoint pixel) const;
};

// Where the characters that were read lie in the page.
struct CharacterExtent {
  std::optional<TetragonSides> sides;  // the band's, moved up to them; none when all cells are blank
  std::optional<Point> first_corner;
  std::optional<Point> last_corner;
};

class LineBand {
 public:
  // From one edge of the page to the other. Nothing when the characters show no clear top and bottom.
  static Result<std::optional<LineBand>> Fit(ImageView page, const CandidateBoxes& candidates, const CodeLine& line,
                                             double character_height, double tolerance, const BandStyle& style);

  // Chooses the rectangle that the band is to become, by the pitch of the characters. False for a band whose middle
  // is outside the page; kDegenerate when the orientation is not one of those that the line can have.
  Result<bool> ChooseTarget(LineOrientationCode orientation);
  // After ChooseTarget, like the corners.
  Result<UprightBand> Rectify() const;
  Result<CharacterExtent> Enclose(const UprightBand& upright, std::span<const PitchCell> cells) const;

  TetragonSides sides() const { return Reframed(line_.axis, sides_); }
  Tetragon corners() const { return Reframed(line_.axis, corners_); }

 private:
  LineBand() = default;

  Size frame() const { return Reframed(line_.axis, page_.size()); }
  bool is_curved() const { return sides_.top.a != 0 || sides_.bottom.a != 0; }
  Result<PhotoToUprightMap> MapOntoTarget() const;
  Result<double> MeasurePitch(bool reads_forwards) const;
  void SetTargetHeight(double top, double height);
  Result<std::pair<Tetragon, Size>> PlaceTarget() const;

  ImageView page_;
  CodeLine line_;
  BandStyle style_;
  double character_height_ = 0;
  double tolerance_ = 0;
  Turn turn_ = Turn::kNone;
  // In the line's frame.
  Vector<Span> glyphs_;
  TetragonSides sides_;
  Tetragon corners_{};
  RectificationTarget target_;
};

// Between the middles of a band's short sides.
Segment CentreLineOf(const Tetragon& band, Axis axis);

}  // namespace yelm
