/*
 * Compares what was detected on the two faces of a sheet by mapping one face's geometry into the
 * other's image, and changes the weaker result. If one face alone can be relied on, its whole
 * detection is mirrored over and nothing else is compared. Otherwise angles are settled first,
 * because crop lines can be compared side by side only once the faces are about parallel. Sides
 * that still disagree are marked as shared in both boundaries, and the refit and the new
 * confidences then draw on the points of both faces. Results are written through the references in
 * DuplexFace, even where the face itself is passed as const.
 */
#include "pagedetect/trust/duplex.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "imaging/geometry/measures.h"
#include "pagedetect/side_frame.h"
#include "pagedetect/sides/angle_fit.h"
#include "pagedetect/trust/crop_confidence.h"
#include "pagedetect/trust/mirror.h"
#include "pagegeom/maps/move_points.h"
#include "pagegeom/outline/rotated_rect.h"

namespace yelm {
namespace {

struct MirroredFace : DuplexFace {
  Mirror to_other;
};

// One edge of the paper as one face has it.
struct FaceSide {
  const MirroredFace& face;
  Side side;

  // `page.second` holds the crop that is compared and refitted here, `page.first` the fitted sides
  // against which IsLoose checks it.
  Segment crop_line() const { return SideOf(face.page.second, side); }
  Segment crop_line_on_other_face() const { return {face.to_other(crop_line().from), face.to_other(crop_line().to)}; }
  int& confidence() const { return face.rect.side_crop_confidence[side]; }
};

double LargerDistance(const Segment& ends, const Segment& line) {
  return std::max(ComputePointLineDistance(line.from, line.to, ends.from),
                  ComputePointLineDistance(line.from, line.to, ends.to));
}

bool IsStrictlyInside(Point point, const Segment& line, Side side) {
  constexpr double kOnLine = 0.1;  // of the cross product, which grows with the line's length
  const Point direction = line.to - line.from;
  const Point offset = point - line.from;
  // The sign is corrected for the direction of the line and for which way is inwards. A near side
  // 1000 long and a point 5 further in give 5000 * 1000 > 0, and the reversed line gives -5000 *
  // -1000, again positive.
  const double cross = Along(side, direction) * Across(side, offset) - Across(side, direction) * Along(side, offset);
  return std::abs(cross) >= kOnLine && InwardSign(side) * Along(side, direction) * cross > 0;
}

// Both ends must lie inside. If the two crop lines cross, neither face crops more than the other.
bool CropsMore(const FaceSide& inner, const FaceSide& outer) {
  const auto [from, to] = inner.crop_line_on_other_face();
  return IsStrictlyInside(from, outer.crop_line(), outer.side) && IsStrictlyInside(to, outer.crop_line(), outer.side);
}

// A crop far from the fitted side rests on a few stray points.
bool IsLoose(const FaceSide& edge, int thr_lms_crop) {
  const CornerSetPair& page = edge.face.page;
  // A page that was not found has no fitted side to compare with, so the largest coordinate stands
  // in for the distance and the crop counts as loose.
  return (page.found ? LargerDistance(edge.crop_line(), SideOf(page.first, edge.side)) : kFarthestCoordinate) >=
         thr_lms_crop;
}

bool IsMuchWeaker(int confidence, int other) {
  // The higher the confidence, the more the other face must show: 70 gives way to 31, but 80 only
  // to 96 or more.
  return (confidence < 60 && other > 5) || (confidence < 75 && other > 30) || (confidence < 92 && other > 95);
}

// Whether `inner` may be cutting off paper that `outer` has seen.
bool CropsTooMuch(const FaceSide& inner, const FaceSide& outer, const PageDetectSettings& settings) {
  if (!CropsMore(inner, outer)) return false;
  const int thr_lms_crop = settings.duplex.thr_lms_crop;
  if (IsLoose(inner, thr_lms_crop)) return true;
  // Confidences are weighed against each other only if the outer crop is firm and both pages were
  // found or both were not.
  const bool comparable = !IsLoose(outer, thr_lms_crop) && inner.face.page.found == outer.face.page.found;
  if (comparable && IsMuchWeaker(inner.confidence(), outer.confidence())) return true;
  const PerSide<int>& minimums = settings.crop.min_ok_crop_confidence;
  return outer.confidence() >= minimums[outer.side] && inner.confidence() < minimums[inner.side];
}

// Besides an excessive crop, a side that neither face can place firmly, or for which one face has
// no points at all, is better fitted from both faces together.
bool NeedsSharing(const FaceSide& front, const FaceSide& back, const PageDetectSettings& settings) {
  if (IsLoose(front, settings.duplex.thr_lms_crop) && IsLoose(back, settings.duplex.thr_lms_crop)) return true;
  if (front.face.boundary.sides[front.side].empty() || back.face.boundary.sides[back.side].empty()) return true;
  return CropsTooMuch(front, back, settings) || CropsTooMuch(back, front, settings);
}

bool DecideSharedSides(const PageDetectSettings& settings, const MirroredFace& front, const MirroredFace& back) {
  // The two mirrors undo each other only at equal widths. With different widths no side is
  // compared or shared.
  if (front.image.width() != back.image.width()) return false;
  bool any_shared = false;
  for (const Side side : kSides) {
    const FaceSide on_front = {front, side};
    const FaceSide on_back = {back, FacingSide(side)};
    if (LargerDistance(on_back.crop_line_on_other_face(), on_front.crop_line()) <= settings.crop.thr_crop_crop) {
      // Crops that agree confirm each other, so the weaker side takes over the higher confidence,
      // while both lines stay where they are.
      const FaceSide& weaker = on_front.confidence() < on_back.confidence() ? on_front : on_back;
      weaker.confidence() = std::max(on_front.confidence(), on_back.confidence());
      UpdateCropConfidence(weaker.face.rect);
    } else if (NeedsSharing(on_front, on_back, settings)) {
      any_shared = true;
      for (const FaceSide& edge : {on_front, on_back}) {
        PageBoundary& boundary = edge.face.boundary;
        // Each boundary marks the edge under its own name, so the left side of one face goes with
        // the right side of the other. The mirror stored with it leads from that face into the
        // other, which is how ComputeCropConfidences reads it.
        boundary.mirror_side_mask |= SideBit(edge.side);
        boundary.mirror_width = edge.face.to_other.width;
        boundary.mirror_dx = edge.face.to_other.dx;
        boundary.mirror_dy = edge.face.to_other.dy;
      }
    }
  }
  return any_shared;
}

void Refit(const PageDetectSettings& settings, const DuplexFace& face, const PageBoundary* other_face = nullptr) {
  face.page.second =
      FitPageRectangle(settings.skew.passthrough_angle, face.image.size(), face.boundary, other_face, face.rect);
}

void ReconcileCrops(const PageDetectSettings& settings, const MirroredFace& front, const MirroredFace& back) {
  // The decision covers all four sides before any refit, since it reads the crops of both faces
  // and a refit would move one of them.
  if (!DecideSharedSides(settings, front, back)) return;
  const PerSide<int> margins = MarginsInPixels(settings.offsets, front.image.resolution());
  const double tolerance = UnitsToPixels(settings.crop.thr_crop_crop, front.image.x_dpi());
  for (const auto& [face, other] : {std::pair(&front, &back), std::pair(&back, &front)}) {
    Refit(settings, *face, &other->boundary);
    const CropSupport support = {face->boundary, &other->boundary, InsideMargins(face->image.size(), margins),
                                 tolerance};
    // The refit may have moved every side, so all are measured again. This also replaces
    // confidences that were raised where the crops agreed.
    ComputeCropConfidences(face->page.second, kAllSidesMask, support, face->rect);
  }
}

void TakeCropConfidences(const RotatedRect& source, RotatedRect& target) {
  target.CropConfidence = source.CropConfidence;
  for (const Side side : kSides) target.side_crop_confidence[side] = source.side_crop_confidence[FacingSide(side)];
}

bool AnglesAgree(const DuplexSettings& settings, const DuplexFace& front, const DuplexFace& back) {
  // Mirroring reverses the sense of rotation, so matching faces have opposite angles: 1.5 and -1.4
  // differ by 0.1.
  return std::abs(front.rect.Angle + back.rect.Angle) <= settings.max_side_angle_diff;
}

void TakeAngleIfWeaker(const PageDetectSettings& settings, const DuplexFace& face, const DuplexFace& other) {
  const int clearly_weaker = MulDiv(other.rect.Confidence, settings.duplex.min_perc_angle_conf_diff, 100);
  // Two limits must hold. With 50 percent, a `conf_low` of 30 and the other face at 80, the limit
  // is min(40, 30), so a confidence of 30 gives way and 31 does not.
  if (face.rect.Confidence > std::min(clearly_weaker, settings.duplex.conf_low)) return;
  face.rect.Angle = -other.rect.Angle;
  face.rect.Confidence = other.rect.Confidence;
  face.rect.DeskewType = other.rect.DeskewType;
  const int least_neighbours = settings.fit.min_num_edge_neighbors.On(!face.black_background);
  // The sides are fitted along the angle just taken over, so this has to follow its assignment and
  // precede the refit of the page.
  FitSidesAlongAngle(settings, least_neighbours, face.image.size(), face.rect, face.boundary, face.page);
  Refit(settings, face);
  TakeCropConfidences(other.rect, face.rect);
}

void ReconcileAngles(const PageDetectSettings& settings, const DuplexFace& front, const DuplexFace& back) {
  if (AnglesAgree(settings.duplex, front, back)) {
    front.rect.Confidence = back.rect.Confidence = std::max(front.rect.Confidence, back.rect.Confidence);
    return;
  }
  TakeAngleIfWeaker(settings, front, back);
  // Once the first call has changed the front, both confidences are equal. At 80 each and 50
  // percent, 80 exceeds 40 and the back keeps its angle.
  TakeAngleIfWeaker(settings, back, front);
}

void MirrorPageBoundary(Mirror mirror, const PageBoundary& source, PageBoundary& target) {
  target.step_x = source.step_x;
  target.step_y = source.step_y;
  target.fit_label = source.fit_label;
  // Points change sides first and are moved afterwards, so the source boundary stays untouched.
  // The target's own mirror fields and mask are not overwritten.
  for (const Side side : kSides) target.sides[side] = source.sides[FacingSide(side)];
  target.vertices = source.vertices;
  MovePoints(target, mirror);
}

void CarryOver(const PageDetectSettings& settings, const MirroredFace& trusted, const DuplexFace& other) {
  const Mirror mirror = trusted.to_other;
  // The flag is only ever cleared here: a trusted face that fell back to the whole image does not
  // force the other to do so.
  if (!trusted.whole_image_fallback) other.whole_image_fallback = false;
  other.rect = trusted.rect;
  other.rect.Angle = -trusted.rect.Angle;
  TakeCropConfidences(trusted.rect, other.rect);
  MirrorPageBoundary(mirror, trusted.boundary, other.boundary);
  other.page.found = trusted.page.found;
  other.page.first = mirror(trusted.page.first);
  // The refit reads the mirrored boundary and rectangle, so both must be in place. It yields
  // `page.second`, which is why only `page.first` was mirrored.
  Refit(settings, other);
  other.outline = {trusted.outline.found, mirror(trusted.outline.first), mirror(trusted.outline.second)};
}

std::optional<Face> OnlyTrustedFace(const DuplexSettings& settings, const DuplexFace& front, const DuplexFace& back) {
  const bool trust_front = settings.trust_front_side && front.page.found;
  const bool trust_back = settings.trust_back_side && back.page.found;
  // Trust by setting needs a page that was found. If both faces qualify or neither does, having
  // edge points decides, and if that is a tie too, no face is preferred.
  if (trust_front != trust_back) return trust_front ? Face::kFront : Face::kBack;
  const bool front_has_points = HasEdgePoints(front.boundary);
  if (front_has_points != HasEdgePoints(back.boundary)) return front_has_points ? Face::kFront : Face::kBack;
  return std::nullopt;
}

RectChanges ChangesBetween(const RotatedRect& before, const RotatedRect& after) {
  return {before.Angle != after.Angle, before.RotHeight != after.RotHeight, before.RotWidth != after.RotWidth,
          before.ShiftX != after.ShiftX, before.ShiftY != after.ShiftY};
}

}  // namespace

DuplexChanges ReconcileDuplexSides(const PageDetectSettings& settings, const DuplexFace& front,
                                   const DuplexFace& back) {
  const DuplexSettings& duplex = settings.duplex;
  // With both switches off, even a face that alone is trusted is not carried over.
  if (!duplex.reconcile_angles && !duplex.reconcile_crop) return {};
  const int dx = UnitsToPixels(duplex.dx, front.image.x_dpi());
  const int dy = UnitsToPixels(duplex.dy, front.image.y_dpi());
  const MirroredFace mirrored_front = {front, {front.image.width(), dx, dy}};
  // `dx` keeps its sign because mirroring already reverses it, while `dy` must be negated for the
  // way back. At width 2000 and `dx` 10, x = 100 goes to 1890 and returns to 100.
  const MirroredFace mirrored_back = {back, {back.image.width(), dx, -dy}};
  // The rectangles are overwritten through references, so copies are needed to report what
  // changed.
  const RotatedRect front_before = front.rect;
  const RotatedRect back_before = back.rect;

  const std::optional<Face> trusted = OnlyTrustedFace(duplex, front, back);
  if (trusted == Face::kFront) {
    CarryOver(settings, mirrored_front, back);
  } else if (trusted == Face::kBack) {
    CarryOver(settings, mirrored_back, front);
  } else {
    if (duplex.reconcile_angles) ReconcileAngles(settings, front, back);
    // The angles are tested again because the step before may have brought them together.
    if (duplex.reconcile_crop && AnglesAgree(duplex, front, back))
      ReconcileCrops(settings, mirrored_front, mirrored_back);
  }
  return {{ChangesBetween(front_before, front.rect), trusted == Face::kBack},
          {ChangesBetween(back_before, back.rect), trusted == Face::kFront}};
}

}  // namespace yelm
