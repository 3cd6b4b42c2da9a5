// Sends every point of a record through one map, a function from Point to Point.
#pragma once

#include "records/barcodes.h"
#include "records/page_boundary.h"
#include "records/text_lines.h"

namespace yelm {

// Each corner keeps its name.
void MovePoints(Tetragon& outline, auto map) {
  for (const Corner corner : kCorners) outline.*corner = map(outline.*corner);
}

void MovePoints(BarcodeRecord& barcode, auto map) {
  MovePoints(barcode.corners, map);
  barcode.reading_start = map(barcode.reading_start);
  barcode.reading_end = map(barcode.reading_end);
}

// The boxes of the characters stay.
void MovePoints(TextLineRecord& line, auto map) {
  MovePoints(line.Corners, map);
  for (TextWord& word : line.Words) MovePoints(word.Box, map);
}

// Edge points of any label, and vertices.
void MovePoints(PageBoundary& boundary, auto map) {
  for (const Side side : kSides) {
    for (EdgePoint& point : boundary.sides[side]) {
      const Point moved = map(Point{point.x, point.y});
      point = {moved.x, moved.y, point.label};
    }
  }
  for (Point& vertex : boundary.vertices) vertex = map(vertex);
}

// For a map that answers Result<Point>. From its first failure on, the points stay where they are.
Status TryMovePoints(auto& record, auto map) {
  Status status = kOk;
  MovePoints(record, [&](Point point) {
    if (!status.ok()) return point;
    const Result<Point> moved = map(point);
    status = moved.status();
    return moved.ok() ? *moved : point;
  });
  return status;
}

}  // namespace yelm
