/*
 * Cuts the image down to a text box with a margin around it, and gives the box and the cut area in
 * the coordinates of the new image.
 */
#include "pagedetect/page_image/text_snippet.h"

namespace yelm {

Result<Rect> GetTextSnippetRegion(const TextSnippetSettings& snippet, Size image) {
  const Rect& box = snippet.box;
  const int by_size = std::min(box.right - box.left, box.bottom - box.top) / 2;
  // Half of the box's shorter side, within the limits; the minimum wins if they cross.
  const int margin = std::max(std::min(by_size, snippet.text_Snippet_Margin_Max), snippet.text_Snippet_Margin_Min);
  const Rect region = box.Grown(margin, margin).ClippedTo(BoundsOf(image));
  if (region.right <= region.left || region.bottom <= region.top) return kInvalidParameter;
  return region;
}

Result<Tetragon> CutOutTextSnippet(const TextSnippetSettings& snippet, Image& image, PageDetectResults& results) {
  YELM_ASSIGN(Rect region, GetTextSnippetRegion(snippet, image.size()));
  // Starts on a whole byte of a bitonal row: 21 becomes 16. The offsets below include this shift.
  if (image.is_bitonal()) region.left -= region.left % 8;
  image.CropInPlace({region.left, region.top, region.right - 1, region.bottom - 1});
  results.snippet_offset = {region.left, region.top};
  results.roi = ToTetragon(snippet.box.Shifted(-region.left, -region.top));
  return ToTetragon(region.Shifted(-region.left, -region.top));
}

}  // namespace yelm
