// Reads BRAQ documents back. This is no XML parser: it relies on the writer's layout of one tag a line.
#pragma once

#include <string_view>

#include "core/containers.h"
#include "core/geometry.h"
#include "core/status.h"

namespace yelm {

struct BRAQElement {
  Rect box{0, 0, 0, 0};
  String text;
};

struct BRAQField : BRAQElement {
  String label;
};

struct BRAQPage {
  Size size;
  double view_scale = 0;
  String image_name;
  // Indexed by id; the ids that did not occur leave empty entries.
  Vector<BRAQElement> elements;
  Vector<BRAQField> fields;
};

struct BRAQDocument {
  Vector<BRAQPage> pages;
  double version = 0;
  bool encrypted = false;
};

// A text that ends early gives what it had so far. kMalformed: an entry on a page that does not exist, an element
// without id, or a page count or id out of all proportion to the text.
Result<BRAQDocument> ReadBRAQDocument(std::string_view text);
Result<BRAQDocument> ReadBRAQFile(const char* path);

// The documents that follow each "#BRAQ_DATA_", their first pages named by what follows each "#BRAQ_IMAGE_".
// kNoSuchPage when there is none.
Result<Vector<BRAQDocument>> SplitBRAQLists(std::string_view documents, std::string_view image_paths, int max_count);

}  // namespace yelm
