#pragma once

#include "core/attribute_store.h"

namespace yelm {

// A ruled line.
struct GraphicLine {
  Tetragon corners{};
  int thickness = 0;  // the largest, in pixels
};

struct GraphicLineList {
  bool done = false;
  Vector<GraphicLine> lines;
};

namespace CFindLines {

// Also on for the modules that need the rules out of their way.
bool GetYRMEnableFromAttributeStore(const AttributeStore& store);
GraphicLineList YRM_LoadResults(const AttributeStore& store, Bag bag);
void YRM_SaveResults(AttributeStore& store, Bag bag, const GraphicLineList& list);

}  // namespace CFindLines
}  // namespace yelm
