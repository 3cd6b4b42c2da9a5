/*
 * Finds and cuts out the pictures of a page, and parses the file that describes its invisible
 * text. The parser eats its input from the front: TakeUntil shortens the view it is given, first
 * line by line, then comma by comma.
 */
#include "docout/document_records.h"

#include "core/platform.h"
#include "core/text.h"
#include "imaging/scaling/reduction.h"

namespace yelm {
namespace {

// Takes the text up to a separator, and the separator, off the front.
std::string_view TakeUntil(std::string_view& text, char separator) {
  const std::string_view taken = text.substr(0, text.find(separator));
  // Without a separator the whole text is taken, and the minimum keeps the cut within it: "34"
  // asks for 3 characters but loses 2.
  text.remove_prefix(std::min(taken.size() + 1, text.size()));
  return taken;
}

TextLayerItem ParseTextLayerItem(std::string_view line) {
  const auto number = [&] { return LeadingInt(TakeUntil(line, ',')); };
  // Braces evaluate from left to right, so the calls take the fields in file order. Only six
  // commas are consumed, so "10,20,110,40,38,0,Yes, please" keeps the comma in its text.
  TextLayerItem item{.box = {number(), number(), number(), number()}, .baseline = number(), .orientation = number()};
  item.text = Trimmed(line);
  return item;
}

}  // namespace

Vector<Rect> PictureBoxes(std::span<const ColorObject> regions, ImageView image) {
  Vector<Rect> boxes;
  for (const ColorObject& region : regions) {
    const Rect box = region.box.ClippedTo(image.bounds());
    const bool picture = region.kind >= ColorObjectKind::ColorPicture && region.kind <= ColorObjectKind::TintedPicture;
    if (picture && !box.empty()) boxes.push_back(box);
  }
  return boxes;
}

Image CutOutPicture(ImageView image, Rect box, int reduction) {
  Image picture = CopyImageRect(image, box);
  if (reduction < 2) return picture;
  Result<Image> reduced = DownscaleImageByInteger(picture, reduction);
  // A reduction that fails gives the unreduced picture instead of an error.
  return reduced.ok() ? *std::move(reduced) : std::move(picture);
}

Result<Vector<TextLayerItem>> ReadTextLayerFile(const char* path) {
  constexpr std::string_view kSignature = "ZarvoTextLayer";
  YELM_ASSIGN(const Bytes file, ReadWholeFile(path));
  std::string_view rest = AsText(file);
  if (!CompareTextNoCaseN(TakeUntil(rest, '\n'), kSignature, kSignature.size())) return kBadFile;
  Vector<TextLayerItem> items;
  while (!rest.empty()) {
    const std::string_view line = TakeUntil(rest, '\n');
    if (!line.starts_with('#') && !Trimmed(line).empty()) items.push_back(ParseTextLayerItem(line));
  }
  return items;
}

}  // namespace yelm
