// Keeps everything that was found on a page in step with its image. A module that moves pixels loads the results,
// applies the same move, and saves them.
#pragma once

#include "records/barcodes.h"
#include "records/color_objects.h"
#include "records/graphic_lines.h"
#include "records/holes.h"
#include "records/page_detect_results.h"
#include "records/text_lines.h"

namespace yelm {

// The page's `lms`, `crop`, `sides` and `deskew`, and the boxes of single characters, are never moved.
struct GeometricResults {
  PageDetectResults page;
  BarcodeResults barcodes;
  TextLineList text_lines;
  GraphicLineList graphic_lines;
  ColorObjectList color_objects;
  HolesInfo holes;
};

GeometricResults LoadAllGeometricResults(const AttributeStore& store, Face face, Size image);
void SaveAllGeometricResults(AttributeStore& store, Face face, const GeometricResults& results, Resolution resolution);

// `image` is the size before the turn. The corners of `lms_current` keep their names, so that they still match `lms`.
void RotateAllResultsQuarterTurns(Turn turn, Size image, GeometricResults& results);
// By the angle and shift of the page's `deskew`. Leaves `use_page` alone.
void DeskewAllResults(GeometricResults& results);
void ScaleAllResults(double x_factor, double y_factor, GeometricResults& results);
void ShiftAllResults(double dx, double dy, GeometricResults& results);

void ScalePageDetectCorners(double x_factor, double y_factor, PageDetectResults& page);
void ShiftPageDetectCorners(double dx, double dy, PageDetectResults& page);

// From its reading line.
void ComputeBarcodeOrientationCode(BarcodeRecord& barcode);

}  // namespace yelm
