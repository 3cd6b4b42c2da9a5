/*
 * Joins the front and back image of a sheet into one and carries the stored geometry along. The
 * work starts only if both faces are pending and neither is a blank to be dropped, and the images
 * are joined only if each fits the largest allowed paper. The joined image replaces the front one,
 * and the bag of the back image gets a mark that the sides are merged.
 */
#include "cleanup/merge/merge_module.h"

#include "cleanup/blank/blank_page_module.h"
#include "cleanup/merge/merge_sides.h"
#include "cleanup/page_changes.h"
#include "core/settings_reader.h"

namespace yelm::CMergeFB {
namespace {

constexpr std::string_view kDoneKey = "CMergeFB.Processing_Done.Bool";
constexpr Status kUnknownPaperSize = ModuleCode(-68);
constexpr int kDefaultPaperCode = 4096;

struct PaperSize {
  int code;
  Point inches;
};

// The shorter side comes first. A code must match exactly, so 48, the sum of 16 and 32, is
// unknown.
constexpr PaperSize kPaperSizes[] = {
    {1, {33.1, 46.8}},            // A0
    {2, {23.4, 33.1}},            // A1
    {4, {16.5, 23.4}},            // A2
    {8, {11.7, 16.5}},            // A3
    {16, {8.3, 11.7}},            // A4
    {32, {5.8, 8.3}},             // A5
    {128, {8.5, 11.0}},           // Letter
    {256, {39.4, 55.7}},          // B0
    {512, {27.8, 39.4}},          // B1
    {1024, {19.7, 27.8}},         // B2
    {2048, {13.9, 19.7}},         // B3
    {4096, {9.8, 13.9}},          // B4
    {8192, {6.9, 9.8}},           // B5
    {16384, {4.9, 6.9}},          // B6
    {32768, {8.5, 14.0}},         // Legal
    {4194304, {999999, 999999}},  // no limit
    {33554432, {4.9, 6.9}},       // a small card
};

bool GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  return store.IsOn(store.image_bag(), "Merge.Sides");
}

void ReadInk(const SettingsReader& read, const char* name, int least_white, Ink& ink) {
  // Gives keys such as CMergeFB.Frame_Color_Red.Byte.
  const auto key = [&](const char* part) { return Format("CMergeFB.%s_Color_%s.Byte", name, part); };
  read(key("Red"), ink.color[kRed]);
  read(key("Green"), ink.color[kGreen]);
  read(key("Blue"), ink.color[kBlue]);
  read(key("Gray"), ink.gray);
  uint8_t bitonal = ink.white ? kWhite : kBlack;
  read(key("Bitonal"), bitonal);
  ink.white = bitonal >= least_white;
}

Result<MergeSettings> YRM_LoadSettings(const AttributeStore& store, Bag bag) {
  MergeSettings settings;
  SettingsReader read(store, bag);
  read("scan_orientation", settings.square_side_by_side);
  settings.layout = static_cast<MergeLayout>(store.GetIntAttribute(bag, "CMergeFB.Type.Int").value_or(0));
  read("CMergeFB.Gap_Width.Int", settings.gap, kBounded);
  read.NonZero("CMergeFB.Do_Frame.Bool", settings.framed);
  read("CMergeFB.Frame_Width.Int", settings.frame_width, kBounded);
  // A bitonal level equal to the threshold is black for the frame but white for the fill.
  ReadInk(read, "Frame", kBitonalThreshold + 1, settings.frame);
  ReadInk(read, "Fill", kBitonalThreshold, settings.fill);
  read("CMergeFB.Prorate_By_DPI.Bool", settings.prorate);
  read("CMergeFB.square_ratio_thr.Double", settings.square_tolerance);

  // Without the setting the limit is B4, 9.8 by 13.9 inches.
  const int code = store.GetIntAttribute(bag, "Merge.Max.Paper.Size").value_or(kDefaultPaperCode);
  const PaperSize* paper = std::ranges::find(kPaperSizes, code, &PaperSize::code);
  if (paper == std::end(kPaperSizes)) return kUnknownPaperSize;
  settings.largest_page = paper->inches;
  return read.Finish(settings);
}

// A blank page is dropped only if deletion is on and not limited to detection. Its sheet is then
// left unmerged, as a joined image would keep the blank side.
bool IsToBeDropped(const ModulePage& page) {
  const AttributeStore& store = page.store;
  return store.IsOn(page.image_bag, kIsBlankKey) && store.IsOn(store.image_bag(), kBlankDeletionKey) &&
         !store.IsOn(store.image_bag(), kBlankDetectOnlyKey);
}

bool FitsOn(Point paper, ImageView image) {
  const auto fits = [&](Point inches) {
    return image.width() <= image.x_dpi() * inches.x && image.height() <= image.y_dpi() * inches.y;
  };
  // At 300 dpi B4 allows 2940 by 4170 pixels, so an image of 4000 by 2900 fits only with the paper
  // turned.
  return fits(paper) || fits(Transposed(paper));
}

Status Merge(const MergeSettings& settings, const ModulePage& front, const ModulePage& back) {
  AttributeStore& store = front.store;
  Result<MergedSheet> sheet = MergeFrontBack(settings, {front.image, back.image});
  if (!sheet.ok()) return Unmapped(sheet.status());
  for (const ModulePage& page : {front, back}) {
    GeometricResults results = LoadAllGeometricResults(store, page.face, page.image.size());
    // The geometry of each face moves by the offset of its image in the joined sheet.
    ShiftAllResults(sheet->offsets[page.face].x, sheet->offsets[page.face].y, results);
    SaveAllGeometricResults(store, page.face, results, page.image.resolution());
  }
  // The front image is replaced only now, since the loop above works with the size and resolution
  // of the separate images.
  store.SetPageImage(Face::kFront, std::move(sheet->image));
  store.SetIntAttribute(Bag::kBackImage, "Sides.Merged", 1);
  return kOk;
}

Status Process(ModulePage& current) {
  const Vector<ModulePage> pages = PendingFaces(current.store, kDoneKey);
  // This returns without setting the done key, so the faces stay pending.
  if (pages.size() != 2 || std::ranges::any_of(pages, IsToBeDropped)) return kOk;
  YELM_ASSIGN(const MergeSettings settings, YRM_LoadSettings(current.store, current.image_bag));
  if (FitsOn(settings.largest_page, pages[0].image) && FitsOn(settings.largest_page, pages[1].image)) {
    YELM_TRY(Merge(settings, pages[0], pages[1]));
  }
  // Pages too large to be merged are marked as well, so they are not tried again.
  for (const ModulePage& page : pages) page.store.SetIntAttribute(page.image_bag, kDoneKey, 1);
  return kOk;
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CMergeFB.yrm", GetYRMEnableFromAttributeStore, Process});
}

}  // namespace yelm::CMergeFB
