/*
 * Saves the page images of a call as BMP files, one for each face that has an image.
 * GetYRMEnableFromAttributeStore decides whether the module runs; WriteDumpImages then loads the
 * settings of a face, trims uniform rows off the bottom if asked, builds the file name and writes
 * the file. Two marks in the store prevent repeated dumps: one in the side's bag keeps the module
 * from running, the other in the image's bag skips that face. The counter in the names is worked
 * out from the files already in the folder, once per call.
 */
#include "frame/dump_module.h"

#include <cstdlib>

#include "core/module.h"
#include "core/platform.h"
#include "imagefiles/image_file.h"
#include "records/page_detect_keys.h"

namespace yelm::CDumpImg {
namespace {

constexpr std::string_view kDumpedKey = "CDumpImg.dumped_image";
constexpr std::string_view kDoneKey = "CDumpImg.Processing_Done.Bool";
constexpr size_t kMaxScannerNameLength = 200;  // leaves room for the rest of a file name

struct DumpSettings {
  String folder;  // ends with its separator
  String scanner = "ScannerNameNum";
  bool truncate_bottom = true;
  int filler_variability = 3;
  std::optional<int> sequence;  // of the page in its batch
};

DumpSettings YRM_LoadSettings(const AttributeStore& store, Face face, int bits) {
  DumpSettings settings;
  String model;
  const SettingsReader read(store, GetImageBag(face));
  read("CDumpImg.dumped_image_path.String", settings.folder);
  read("scan_make", settings.scanner);
  read("scan_model", model);
  read("CDumpImg.truncate_bottom", settings.truncate_bottom);
  // A missing sequence and a sequence of 0 differ: without one the page gets a plain name, while 0
  // marks the first page of a batch.
  settings.sequence = store.GetIntAttribute(GetImageBag(face), "CDumpImg.dumped_image_sequence");
  CascadeReader({store, GetImageBag(face), face, bits})("filler_variability", settings.filler_variability);

  // Cut before the characters are replaced, which is harmless as each one is replaced by exactly
  // one. Make "A B" and model "C/D" give "A_B_C-D"; a slash left in would be taken for a folder.
  settings.scanner = (settings.scanner + '_' + model).substr(0, kMaxScannerNameLength);
  std::ranges::replace_if(
      settings.scanner, [](char c) { return Contains("\\/:*?\"<>|", c); }, '-');
  std::ranges::replace(settings.scanner, ' ', '_');
  return settings;
}

// Bitonal rows must match the filler exactly, byte by byte. The variability counts for other
// images only: with filler 200 and variability 3, values from 197 to 203 pass.
bool IsFillerRow(ImageView image, int y, uint8_t filler, int variability) {
  if (image.is_bitonal()) {
    return std::ranges::all_of(std::span(image.row(y), image.width() / 8),
                               [&](uint8_t byte) { return byte == filler; });
  }
  for (int x = 0; x < image.width(); ++x) {
    if (std::abs(*image.pixel(x, y) - filler) > variability) return false;
  }
  return true;
}

ImageView TrimUniformBottomRows(ImageView image, int variability) {
  // `last` is the last row that is kept. If the bottom 20 of 100 rows are uniform, it stops at 79.
  // It never goes below 0, so even a wholly uniform image keeps one row.
  int last = image.height() - 1;
  // The first byte of the bottom row sets the filler, so a border of any shade can be trimmed.
  const uint8_t filler = *image.row(last);
  while (last > 0 && IsFillerRow(image, last, filler, variability)) --last;
  return image.Rows({0, last});
}

// One more than the largest counter among the files whose path starts so, whichever process wrote them.
int NextDumpCounter(std::string_view prefix) {
  const std::string_view base = FileNameOf(prefix);
  int next = 0;
  for (const String& name : ListFolder(BuildSiblingPath("", prefix).c_str(), base)) {
    std::string_view rest = std::string_view(name).substr(base.size());
    while (base.ends_with("_mc") && !rest.empty() && IsDigit(rest.front())) rest.remove_prefix(1);
    // What is left must start with the dot before the counter. This also keeps batch files out of
    // the count for plain names, since theirs goes on with "_mc". In a batch the digits of the
    // process number have been removed first: "_mc0712.004.00002a.bmp" leaves ".004.00002a.bmp",
    // so the counter is 4 and the next one 5.
    if (!rest.starts_with('.') || !rest.ends_with(".bmp")) continue;
    rest.remove_prefix(1);
    // INT_MAX is passed over because adding 1 to it would overflow.
    if (const std::optional<int> counter = ScanInt(rest); counter && *counter < INT_MAX)
      next = std::max(next, *counter + 1);
  }
  return next;
}

// The two faces of a sheet share a counter, and so do the pages of a batch.
String BuildDumpFileName(const DumpSettings& settings, Face face, ImageView image, std::optional<int>& counter) {
  const char* mode = image.is_bitonal() ? "bw" : image.is_gray() ? "gr" : "co";
  const String prefix =
      settings.folder + settings.scanner + Format("_%s_%03d%s", mode, image.x_dpi(), settings.sequence ? "_mc" : "");
  // Later pages of a batch must reuse the counter of its first page. If 4 is the largest on disk,
  // sequence 0 takes 5; for sequence 1 the search then gives 6, and taking off 1 leads back to 5.
  // The second face finds the counter set, even if its mode and so its prefix differ.
  if (!counter) counter = NextDumpCounter(prefix) - (settings.sequence.value_or(0) != 0 ? 1 : 0);
  const char letter = face == Face::kFront ? 'a' : 'b';
  if (!settings.sequence) return prefix + Format(".%05d%c.bmp", *counter, letter);
  return prefix + Format("%04d.%03d.%05d%c.bmp", ProcessIdentifier(), *counter, *settings.sequence, letter);
}

Status WriteDumpImages(ModulePage& page) {
  std::optional<int> counter;
  for (const Face face : kFaces) {
    const Image* image = page.store.GetImageAttribute(GetImageBag(face), kPageImageKey);
    if (image == nullptr || page.store.IsOn(GetImageBag(face), kDoneKey)) continue;
    // Loaded anew for each face, since the values are read from that face's own bag.
    const DumpSettings settings = YRM_LoadSettings(page.store, face, image->bits());
    const ImageView rows = settings.truncate_bottom ? TrimUniformBottomRows(*image, settings.filler_variability)
                                                    : image->Rows(image->bounds().rows());
    YELM_TRY(Unmapped(WriteDumpBmpFile(BuildDumpFileName(settings, face, rows, counter).c_str(), rows)));
    // Marked only after the file has been written. A failed write returns before this, leaving the
    // face unmarked and any later face undone.
    page.store.SetIntAttribute(GetSideBag(face), kDumpedKey, 1);
    page.store.SetIntAttribute(GetImageBag(face), kDoneKey, 1);
  }
  return kOk;
}

// The second condition tests the mark that WriteDumpImages leaves, so a further call for the same
// side does nothing.
bool GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  return store.IsNonZero(store.image_bag(), "CDumpImg.dump_src_images") && !store.IsOn(store.side_bag(), kDumpedKey);
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store,
                   {"CDumpImg.yrm", GetYRMEnableFromAttributeStore, WriteDumpImages, {}, /*opens_timing_log=*/true});
}

}  // namespace yelm::CDumpImg
