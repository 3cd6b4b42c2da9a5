/*
 * Turns a line's candidates into an upright bitonal strip, and carries the character cells read in
 * that strip back to outlines on the page. Fit lays curves along the characters' tops and bottoms
 * and closes them with two ends square to the line. ChooseTarget then has to return true before
 * Rectify runs, because it sets the corners, the target rectangle and the turn that Rectify reads.
 * Enclose needs the UprightBand that Rectify returned, whose map and enlargement lead from its
 * pixels back to the page. The fitting and placing work in the line's frame, and Reframed takes
 * their results to the page's frame for warping.
 */
#include "readers/line/line_band.h"

#include "imaging/channel_dispatch.h"
#include "imaging/color/conversions.h"
#include "imaging/scaling/scaling.h"
#include "imaging/turning/point_turns.h"
#include "pagegeom/outline/outline_operations.h"
#include "pagegeom/rectify/warps.h"
#include "readers/line/band_binarization.h"

namespace yelm {
namespace {

constexpr double kMinEdgeTolerance = 2;  // pixels
constexpr int kMinBandThickness = 40;    // pixels that binarization needs

// Whether the characters follow each other towards growing coordinates.
Result<bool> ReadsForwards(Axis axis, LineOrientationCode orientation) {
  using enum LineOrientationCode;
  const bool horizontal = axis == Axis::kHorizontal;
  // An orientation that is undecided or belongs to the other axis is an error here, although
  // UprightingTurn would accept it: without a direction nobody can tell which end of a glyph comes
  // last.
  if (orientation == (horizontal ? kUpright : kDownwards)) return true;
  if (orientation == (horizontal ? kUpsideDown : kUpwards)) return false;
  return kDegenerate;
}

// The commonest value of each channel within the band's crop lines.
Bgr PaperColourIn(ImageView page, const Tetragon& crop_corners) {
  const int channels = ColorChannelsOf(page);
  std::array<std::array<int64_t, 256>, 3> counts{};
  const Vector<Span> rows = GetPaddedTetragonRowSpans(&crop_corners, page.size());
  for (int y = 0; y < page.height(); ++y) {
    for (int x = rows[y].first; x < std::min(rows[y].last, page.width()); ++x) {
      const uint8_t* pixel = page.pixel(x, y);
      for (int channel = 0; channel < channels; ++channel) ++counts[channel][pixel[channel]];
    }
  }
  // A channel with nothing counted stays white, as when the crop lines hold no pixel of the page.
  // Among equally common values the darkest wins, since max_element returns the first.
  Bgr paper{kWhite, kWhite, kWhite};
  for (int channel = 0; channel < channels; ++channel) {
    const auto commonest = std::ranges::max_element(counts[channel]);
    if (*commonest > 0) paper[channel] = static_cast<uint8_t>(commonest - counts[channel].begin());
  }
  // Grey pages count a single channel, so its level is repeated to make a neutral colour.
  if (channels == 1) paper[1] = paper[2] = paper[0];
  return paper;
}

Result<Image> Warped(ImageView page, const PhotographedPage& band, const Tetragon& crop_corners, const Tetragon& target,
                     const UprightToPhotoMap& map, Size size) {
  // `page` is only a view, so `expanded` has to own the pixels until the warp is done.
  const Image expanded = page.is_bitonal() ? ExpandBitonalImage(page) : Image();
  if (page.is_bitonal()) page = expanded;
  // Where the band reaches past the page's edge it takes the paper's colour: against tinted or grey paper a white step
  // would binarise as ink beside the characters. It is measured only for such a band, since elsewhere it never shows.
  WarpCanvas canvas{size, {kWhite, kWhite, kWhite}};
  canvas.fill_outside_photo = [&] { return PaperColourIn(page, crop_corners); };
  YELM_ASSIGN(Image warped, map.curved
                                ? RectifyTetragonByHomographyAndCurves(page, band, target, map.homography, canvas)
                                : RectifyTetragonByHomography(page, map.homography, canvas));
  warped.CropInPlace(BoundsOf(size));
  return warped;
}

int EnlargementFor(Size band) {
  const int thickness = std::min(band.width, band.height);
  // A band 40 pixels thick stays as it is, one of 25 is doubled to 50, and one of 15 is tripled to
  // 45. Three is the limit, so a band of 10 pixels reaches only 30.
  return thickness >= kMinBandThickness ? 1 : 2 * thickness >= kMinBandThickness ? 2 : 3;
}

// Moves each side along its own direction to the point, if that is outside it or `reset` is set.
void WidenTo(TetragonSides& sides, Point point, bool reset) {
  for (const Side side : kSides) {
    SideEquation& curve = sides[side];
    const Point framed = IsVertical(side) ? Transposed(point) : point;
    // Evaluating the curve without its constant leaves the constant that would take it through the
    // point. Slope and curvature stay the same, so a side only shifts. Near sides move outwards as
    // the constant falls, far sides as it grows.
    const double offset = framed.y - SideEquation{curve.a, curve.b}.At(framed.x);
    if (reset || (IsNearSide(side) ? offset < curve.c : offset > curve.c)) curve.c = curve.c_crop = offset;
  }
}

}  // namespace

Result<Point> UprightBand::InPage(PixelPoint pixel) const {
  // Undoes the steps of Rectify in reverse: first the enlargement, then the turn, then the warp.
  // The whole-number division names the pixel that was enlarged, so at an enlargement of 3 column
  // 7 goes back to column 2. The size is that of the turned image, from which the inverse turn
  // starts.
  const Point reduced = ToPoint({pixel.x / enlargement, pixel.y / enlargement});
  const Size size{image.width() / enlargement, image.height() / enlargement};
  return MapPointThroughHomographyAndCurves(to_page, MapPointQuarterTurn(reduced, Inverse(turn), size));
}

Result<std::optional<LineBand>> LineBand::Fit(ImageView page, const CandidateBoxes& candidates, const CodeLine& line,
                                              double character_height, double tolerance, const BandStyle& style) {
  // A quarter of the line's tolerance, but at least 2 pixels: 12 gives 3, while 6 gives 2 and not
  // 1.5.
  const double edge_tolerance = std::max(kMinEdgeTolerance, tolerance / 4);
  std::optional<BandEdges> edges = FitBandEdgeCurves(page, candidates, line, edge_tolerance, style.thin_glyphs);
  // Too few agreeing glyphs are no error but an empty result; a curve that never enters or leaves
  // the frame is an error.
  if (!edges) return std::optional<LineBand>();

  LineBand band;
  band.page_ = page;
  band.line_ = line;
  band.style_ = style;
  // Provisional, and too small where thin fillers pull the mean down; ChooseTarget replaces it
  // with a height derived from the pitch.
  band.character_height_ = edges->mean_thickness.value_or(character_height);
  band.tolerance_ = tolerance;
  band.glyphs_ = std::move(edges->glyphs);

  // A curve within its fit's tolerance of the page's edge is the ink of characters that reach that edge, which the
  // band keeps.
  const auto start = [&](const SideEquation& edge) {
    return FindBandCurveStart(band.frame(), edge, -line.slope, edge_tolerance);
  };
  const auto end = [&](const SideEquation& edge) {
    return FindBandCurveEnd(band.frame(), edge, -line.slope, edge_tolerance);
  };
  YELM_ASSIGN(const double top_start, start(edges->top));
  YELM_ASSIGN(const double bottom_start, start(edges->bottom));
  YELM_ASSIGN(const double top_end, end(edges->top));
  YELM_ASSIGN(const double bottom_end, end(edges->bottom));
  const double margin = style.end_margin * band.character_height_;
  // The inner of the two curves' limits counts at either end, so that both curves lie in the frame
  // along the whole band. If the top starts at 12 and the bottom at 15, a margin of 4 puts the
  // first side at 19.
  band.sides_ = {StraightSide(-line.slope, std::max(top_start, bottom_start) + margin),
                 StraightSide(-line.slope, std::min(top_end, bottom_end) - margin), edges->top, edges->bottom};
  return std::optional(std::move(band));
}

Result<bool> LineBand::ChooseTarget(LineOrientationCode orientation) {
  YELM_ASSIGN(corners_, ComputeCornersFromSides(sides_, frame(), SideLine::kFitted));
  YELM_ASSIGN(const Point middle, IntersectLinesThroughPoints(corners_));
  if (!(middle.x >= 0 && middle.x < frame().width && middle.y >= 0 && middle.y < frame().height)) return false;

  const Point centre = CentreOf(corners_);
  target_ = ComputeRectificationTarget(TargetPlacement::kUpright, kUnknownAspect, corners_, centre, middle);
  const double top = centre.y - character_height_ / 2;
  // The target needs some height before glyphs can be mapped onto it, so the measured one serves
  // until the pitch is known.
  SetTargetHeight(top, character_height_);

  YELM_ASSIGN(const bool reads_forwards, ReadsForwards(line_.axis, orientation));
  turn_ = UprightingTurn(line_.axis, orientation);
  YELM_ASSIGN(const double pitch, MeasurePitch(reads_forwards));
  // MeasurePitch derives its expected gap from the old height, so this may be replaced only after
  // that call. The top stays and the bottom moves: with the centre at 100 and a height of 24 the
  // target spans 88 to 112, and a pitch of 20 with an aspect of 1.5 makes that 88 to 118.
  character_height_ = pitch * style_.aspect;
  SetTargetHeight(top, character_height_);

  // The crop lines move out by half the band's thickness on either side, which doubles what is cut
  // out: fitted sides at 100 and 130 give crop lines at 85 and 145. The shift adds to the present
  // crop lines, so each further call would widen them again.
  const double half_thickness = (sides_.bottom.c - sides_.top.c) / 2;
  sides_.top.c_crop -= half_thickness;
  sides_.bottom.c_crop += half_thickness;
  return true;
}

void LineBand::SetTargetHeight(double top, double height) {
  Tetragon& corners = target_.target_corners;
  corners.top_left.y = corners.top_right.y = top;
  corners.bottom_left.y = corners.bottom_right.y = top + height;
  target_.size.height = ToPixel(height);
}

Result<PhotoToUprightMap> LineBand::MapOntoTarget() const {
  return BuildPhotoToUprightMap({.curvature = is_curved(), .perspective = true}, {sides_, corners_},
                                target_.target_corners);
}

// By the ends that come last in reading order, on which E-13B aligns its characters.
Result<double> LineBand::MeasurePitch(bool reads_forwards) const {
  YELM_ASSIGN(const PhotoToUprightMap map, MapOntoTarget());
  Vector<double> positions;
  for (const Span glyph : glyphs_) {
    const double along = reads_forwards ? glyph.last : glyph.first;
    YELM_ASSIGN(const Point mapped, MapPointThroughSides(map, {along, line_.At(along)}));
    positions.push_back(mapped.x);
  }
  // Candidates need not come in order along the line, and a gap means something only between
  // neighbours.
  std::ranges::sort(positions);

  const double expected = character_height_ / style_.aspect;
  PitchMean mean;
  for (int i = 1; i < Count(positions); ++i) {
    const double gap = positions[i] - positions[i - 1];
    // The gap is rounded to whole pitches so that a missing character does not stretch the mean:
    // with 20 expected, a gap of 43 counts as two pitches.
    mean.Add(gap, TruncToInt((gap + expected / 2) / expected));
  }
  return mean.ValueOr(expected);
}

// The target's corners and the image's size, when the band with its margins is moved to the top left of an image no
// larger than the page.
Result<std::pair<Tetragon, Size>> LineBand::PlaceTarget() const {
  YELM_ASSIGN(const PhotoToUprightMap map, MapOntoTarget());
  YELM_ASSIGN(const Tetragon with_margins, ComputeCornersFromSides(sides_, frame(), SideLine::kCrop));
  const Point last = ToPoint({frame().width - 1, frame().height - 1});
  // Starts beyond the page's last pixel, so that the first mapped corner lowers it, unless that
  // corner lies farther out still.
  Point least = last + Point{1, 1};
  Point most{};
  for (const Corner corner : kCorners) {
    YELM_ASSIGN(const Point mapped, MapPointThroughSides(map, with_margins.*corner));
    least = {std::min(least.x, mapped.x), std::min(least.y, mapped.y)};
    most = {std::max(most.x, mapped.x), std::max(most.y, mapped.y)};
  }

  // Scale and offset go into a copy, so the member keeps its own size and Rectify can stay const.
  RectificationTarget target = target_;
  const bool leaves_page = least.x < 0 || most.x > last.x || least.y < 0 || most.y > last.y;
  const Point extent{std::max<double>(most.x - least.x, target.size.width),
                     std::max<double>(most.y - least.y, target.size.height)};
  // A band that leaves the page but would fit into it is only shifted; one too large is also
  // shrunk. With the last column at 999, an extent of 1996 gives a scale of 998 / 1996, or a half.
  if (leaves_page && (extent.x > last.x || extent.y >= last.y)) {
    target.scale = std::min((last.x - 1) / extent.x, (last.y - 1) / extent.y);
    least = least * target.scale;
    most = most * target.scale;
  }
  const Point origin = target.target_corners.top_left;
  target.offset = {-std::min(least.x, origin.x), -std::min(least.y, origin.y)};
  const Size size{std::min(frame().width, TruncToInt(target.offset.x + most.x)),
                  std::min(frame().height, TruncToInt(target.offset.y + most.y))};
  if (size.width < 1 || size.height < 1) return kDegenerate;
  PageBoundary no_points;
  ScaleRectificationTarget(target, no_points);
  // Up to here a vertical line's band lay along x; the warp works on the page itself, so both
  // results go back to its frame.
  return std::pair(Reframed(line_.axis, target.target_corners), Reframed(line_.axis, size));
}

Result<UprightBand> LineBand::Rectify() const {
  YELM_ASSIGN(const auto placed, PlaceTarget());
  const auto [target, size] = placed;
  // Leads from the target to the page, because the warp looks up the source of each pixel it
  // fills.
  YELM_ASSIGN(const Homography homography, ComputeHomographyFromCorners({.from = target, .to = corners()}));
  const UprightToPhotoMap to_page{homography, is_curved(), ComputeSidesFromCorners(corners()), sides(), page_.size()};

  YELM_ASSIGN(const Tetragon crop_corners, ComputeCornersFromSides(sides_, frame(), SideLine::kCrop));
  YELM_ASSIGN(Image level,
              Warped(page_, {sides(), corners()}, Reframed(line_.axis, crop_corners), target, to_page, size));
  // Enlarging has to come before binarization, which needs the thickness.
  const int enlargement = EnlargementFor(size);
  if (enlargement > 1) {
    YELM_ASSIGN(level, enlargement == 2 ? EnlargeImageTwice(level) : EnlargeImageThreeTimes(level));
  }
  YELM_ASSIGN(Image bitonal, BinarizeLineImage(level, turn_));
  // Height and tolerance are given in pixels of the enlarged image, whereas `to_page` still
  // expects unenlarged ones, which is why InPage divides.
  return UprightBand{
      std::move(bitonal), character_height_ * enlargement, tolerance_ * enlargement, enlargement, turn_, to_page};
}

Result<CharacterExtent> LineBand::Enclose(const UprightBand& upright, std::span<const PitchCell> cells) const {
  CharacterExtent extent;
  for (const PitchCell& cell : cells) {
    // Blanks do not widen the outline. If the first or last cell is blank, its corner stays unset,
    // and with blanks alone there are no sides either.
    if (cell.reading.best == ' ') continue;
    const auto [left, top, right, bottom] = cell.box;
    Point corner{};
    for (const PixelPoint pixel : {PixelPoint{left, top}, {left, bottom}, {right, top}, {right, bottom}}) {
      YELM_ASSIGN(corner, upright.InPage(pixel));
      const bool is_first = !extent.sides;
      // The band's own sides lend only their slope and curvature: the first corner resets all four
      // constants, and later corners can only push them outwards.
      if (is_first) extent.sides = sides();
      WidenTo(*extent.sides, corner, is_first);
    }
    // After the loop `corner` holds the last pixel visited, the cell's bottom right in the upright
    // image. Comparing addresses works because the loop takes the cells by reference.
    if (&cell == &cells.front()) extent.first_corner = corner;
    if (&cell == &cells.back()) extent.last_corner = corner;
  }
  return extent;
}

Segment CentreLineOf(const Tetragon& band, Axis axis) {
  // Joins the middles of the two ends across the reading direction, from left to right or from top
  // to bottom, whichever way the characters read.
  const auto middle = [&](Side side) { return Midpoint(SideOf(band, side).from, SideOf(band, side).to); };
  if (axis == Axis::kHorizontal) return {middle(Side::kLeft), middle(Side::kRight)};
  return {middle(Side::kTop), middle(Side::kBottom)};
}

}  // namespace yelm
