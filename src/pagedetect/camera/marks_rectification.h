// Barcodes and text lines that are known before a page is rectified have to follow it.
#pragma once

#include "pagegeom/maps/point_maps.h"
#include "pagegeom/rectify/rectification_target.h"
#include "records/barcodes.h"
#include "records/text_lines.h"

namespace yelm {

// kDegenerate for a point that cannot be mapped; those before it have moved.
Status MapBarcodesThroughRectification(const PhotoToUprightMap& map, BarcodeResults& barcodes);
Status MapTextLinesThroughRectification(const PhotoToUprightMap& map, TextLineList& text_lines);

// By the scale and offset with which the rectified page was placed in the image.
void ScaleOffsetBarcodes(const RectificationTarget& target, BarcodeResults& barcodes);
void ScaleOffsetTextLines(const RectificationTarget& target, TextLineList& text_lines);
void ScaleOffsetTetragon(const RectificationTarget& target, Tetragon& corners);

void ClampTextLinesToImage(Size image, TextLineList& text_lines);

}  // namespace yelm
