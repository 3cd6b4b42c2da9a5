#pragma once

#include "core/attribute_store.h"

namespace yelm {

enum class ColorObjectKind {
  ColorPicture = 4,
  GrayPicture = 5,
  TintedPicture = 6,   // a colour picture on a monochrome page
  MonochromePage = 7,  // covers the whole image
};

struct ColorObject {
  ColorObjectKind kind = ColorObjectKind::ColorPicture;
  Rect box;
  double fill_ratio = 0;  // share of its box that the region's blocks filled
};

// The picture regions of one face.
struct ColorObjectList {
  bool done = false;
  Vector<ColorObject> items;
};

namespace CDetectColorObjects {

ColorObjectList YRM_LoadResults(const AttributeStore& store, Bag bag);
// A list that is empty or not done leaves the stored one alone.
void YRM_SaveResults(AttributeStore& store, Bag bag, const ColorObjectList& list);

}  // namespace CDetectColorObjects
}  // namespace yelm
