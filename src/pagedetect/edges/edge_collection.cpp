/*
 * Turns the edge positions of neighbouring scan lines into labelled points for two opposite sides.
 * Each edge is judged against the lines one step before and after it, which drops spikes and lone
 * edges, and against the edge on the opposite side, which settles who owns a narrow object.
 */
#include "pagedetect/edges/edge_collection.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "pagedetect/side_frame.h"
#include "pagegeom/outline/rotated_rect.h"

namespace yelm {
namespace {

bool IsAtImageBorder(Side side, int edge, Size image) {
  const int reach = IsVertical(side) ? 4 : 2;  // as near as the searches' windows get
  return IsNearSide(side) ? edge <= reach : edge >= LengthAcross(side, image) - 1 - reach;
}

// Nothing for a spike, or for an edge that lacks a neighbour.
std::optional<int> LabelEdge(const EdgeCollection& collection, Side side, const Vector<int>& edges, int line) {
  const int step = collection.step;
  const int edge = edges[line];
  // Both markers for a missing edge are negative, so one test covers a line without an edge and
  // one not searched.
  if (std::min({edges[line - step], edge, edges[line + step]}) < 0) return std::nullopt;
  const int before = edge - edges[line - step];
  const int after = edges[line + step] - edge;
  const bool monotonic = (before >= 0 && after >= 0) || (before <= 0 && after <= 0);
  const bool smooth =
      monotonic && std::max(std::abs(before), std::abs(after)) < int64_t{collection.max_edge_jump_mult} * step;
  // Edges that are not smooth survive if the two differences nearly agree. With a step of 8,
  // differences of 5 and -5 are a spike and go, while 100 and 100 stay as a steep but straight
  // course.
  if (!smooth && std::abs(before - after) > std::max(2, step / 4)) return std::nullopt;
  if (IsAtImageBorder(side, edge, collection.image)) return kEdgeAtImageBorder;
  // Regular means less than one pixel of shift per line on average: with a step of 8, under 16
  // pixels from neighbour to neighbour.
  return std::abs(before + after) < 2 * step ? kEdgeRegular : kEdgeJump;
}

// Two edges too close together are one object, which belongs to the side that it is nearer to.
bool YieldsToOppositeEdge(Side side, Span edges, Span extent) {
  if (edges.first < 0 || edges.last < 0 || edges.last - edges.first >= kMinPageExtent) return false;
  // In an extent of 0 to 1000, edges at 100 and 110 leave gaps of 100 and 890, so the near side
  // keeps its edge and the far side yields. Equal gaps favour the far side.
  return IsNearSide(side) != (edges.first - extent.first < extent.last - edges.last);
}

void CollectEdgePoints(Side near_side, const EdgeCollection& collection, const LineEdges& edges,
                       PageBoundary& boundary) {
  const Side far_side = Opposite(near_side);
  const int step = collection.step;
  for (const Side side : {near_side, far_side}) {
    Vector<EdgePoint>& points = boundary.sides[side];
    points.clear();
    for (int line = collection.lines.first + step; line <= collection.lines.last - step; line += step) {
      if (YieldsToOppositeEdge(side, {edges[near_side][line], edges[far_side][line]}, collection.extent)) continue;
      if (const std::optional<int> label = LabelEdge(collection, side, edges[side], line)) {
        const Point position = ToPoint(PixelAtSide(side, line, edges[side][line]));
        points.push_back({position.x, position.y, *label});
      }
    }
  }
}

}  // namespace

LineEdges UnsearchedLines(Size image) {
  LineEdges edges;
  for (const Side side : kSides) edges[side].assign(LengthAlong(side, image), kLineNotSearched);
  return edges;
}

void CollectLeftRightEdgePoints(const EdgeCollection& collection, const LineEdges& edges, PageBoundary& boundary) {
  CollectEdgePoints(Side::kLeft, collection, edges, boundary);
}

void CollectTopBottomEdgePoints(const EdgeCollection& collection, const LineEdges& edges, PageBoundary& boundary) {
  CollectEdgePoints(Side::kTop, collection, edges, boundary);
}

}  // namespace yelm
