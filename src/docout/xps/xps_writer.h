#pragma once

#include "docout/document_records.h"
#include "docout/document_target.h"

namespace yelm {

// A page that is built up from a background, a foreground that shows where the mask is black, and pictures cut from
// its image. Each of the three images is stretched over the whole page.
struct XpsLayers {
  ImageView mask;
  ImageView background;
  ImageView foreground;
  std::span<const ColorObject> regions;
};

struct XpsPage {
  ImageView image;  // gives the size and resolution
  // Without layers the image is the page's one picture.
  std::optional<XpsLayers> layered;
  std::span<const TextLayerItem> text;  // needs a monospace font on the system, else kCannotOpen
};

// Writes one page as a new package or adds it to one. kBadResolution: a resolution under 1; kBadFile: the package is
// not laid out as this writer would have left it.
Status WriteXpsDocument(const CompressionProfile& profile, const XpsPage& page, const DocumentTarget& target);

}  // namespace yelm
