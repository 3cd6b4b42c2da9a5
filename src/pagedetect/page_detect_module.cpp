/*
 * Carries a sheet between the attribute store and the page detection engine. For each face,
 * settings and earlier results are gathered into a SheetFace, the engine works on it, and the
 * outcome goes back into the store's bags. When both faces have an image of their own, they are
 * loaded, detected and saved in one call, because detection compares them. A done flag in each
 * face's image bag lets the call for the other face return at once.
 */
#include "pagedetect/page_detect_module.h"

#include <cmath>

#include "core/module.h"
#include "pagedetect/page_detection.h"
#include "pagegeom/results/scanner_background.h"
#include "records/barcode_settings.h"
#include "records/color_detect_enable.h"
#include "records/output_format.h"

namespace yelm::CSkewDetect {
namespace {

constexpr std::string_view kDoneKey = "CSkewDetect.Processing_Done.Bool";

// What later modules are going to want of the page, which limits how far it may be reduced here.
struct Demands {
  bool may_stay_color = false;
  bool bitonal = false;
  bool barcodes = false;
};

// The output format is read from the bag of the face being processed, and the resulting demands
// then serve both faces.
Result<Demands> LoadDemands(AttributeStore& store) {
  const bool detects_color = CColrDet::GetYRMEnableFromAttributeStore(store);
  YELM_ASSIGN(const BarcodeSettings barcodes, CBarcode::YRM_LoadSettings(store));
  return Demands{detects_color, GetOutputColorFormat(store, store.image_bag()) == ColorFormat::kBitonal,
                 barcodes.symbology_mask() != 0};
}

// A result of 0 means no scaling to a target. With 200 dpi set for colour and 300 for bitonal, a
// page that may stay in colour gets 300, and one that is neither bitonal nor subject to colour
// detection gets 200; INT_MIN merely keeps the bitonal figure out of the comparison.
int TargetDpi(const PageScalingSettings& scaling, const Demands& demands) {
  if (!scaling.do_scale_to_dpi) return 0;
  if (demands.bitonal) return scaling.scaled_bw_image_dpi;
  return std::max(scaling.scaled_cg_image_dpi, demands.may_stay_color ? scaling.scaled_bw_image_dpi : INT_MIN);
}

Image* ImageOf(AttributeStore& store, Face face) { return store.GetImageAttribute(GetImageBag(face), kPageImageKey); }

// The face must have an image, since the pointer is dereferenced unchecked; Process tests the
// opposite face for null before it asks for both.
Result<SheetFace> LoadFace(AttributeStore& store, Face face, const Demands& demands, Progress& progress) {
  Image& image = *ImageOf(store, face);
  YELM_ASSIGN(PageDetectSettings settings, CSkwDet::YRM_LoadSettings(store, face, image.bits(), &progress));
  settings.scaling.scaling_target_dpi = TargetDpi(settings.scaling, demands);
  settings.scaling.use_org_dpi_for_barcodes = settings.scaling.use_org_dpi_for_barcodes && demands.barcodes;
  return SheetFace{settings, image, CSkwDet::YRM_LoadResults(store, GetSideBag(face), image.size()),
                   CBarcode::YRM_LoadResults(store, GetImageBag(face)),
                   CFindText::YRM_LoadResults(store, GetImageBag(face))};
}

// The code line runs along the bottom of a cheque.
Turn OrientationByMicrLine(const Tetragon& line, const Tetragon& page) {
  const auto gap = [&](Corner corner) {
    const Point offset = line.*corner - page.*corner;
    return Point{std::abs(offset.x), std::abs(offset.y)};
  };
  // A line wider than high leaves upright or upside down to choose from. If it spans y 900 to 940
  // on a page from 0 to 1000, it is 60 from the bottom and 900 from the top, so the page is
  // upright. A tie gives kHalf.
  if (line.top_right.x - line.top_left.x > line.bottom_left.y - line.top_left.y) {
    const double to_bottom = std::min(gap(&Tetragon::bottom_left).y, gap(&Tetragon::bottom_right).y);
    return gap(&Tetragon::top_right).y > to_bottom ? Turn::kNone : Turn::kHalf;
  }
  // For an upended line the nearer of the left and right page edges decides, and a tie counts as
  // right.
  const double to_left = std::min(gap(&Tetragon::top_left).x, gap(&Tetragon::bottom_left).x);
  return gap(&Tetragon::bottom_right).x <= to_left ? Turn::kThreeQuarters : Turn::kQuarter;
}

void SaveTextLines(AttributeStore& store, Face face, const SheetFace& detected) {
  const Vector<TextLineRecord>& lines = detected.text_lines.Lines;
  if (lines.empty()) return;
  const Bag bag = GetImageBag(face);
  const auto micr = std::ranges::find(lines, TextLineType::kMicr, &TextLineRecord::Type);
  if (micr != lines.end() && store.IsOn(Bag::kCommon, "DetectOrientation.Enable")) {
    const Turn turn = OrientationByMicrLine(micr->Corners, detected.results.page);
    store.SetIntAttribute(Bag::kCommon, OrientationCodeKey(face), static_cast<int>(turn));
    store.SetIntAttribute(bag, kOrientationDoneKey, 1);
  }
  CFindText::YRM_SaveResults(store, bag, detected.text_lines);
  // Comes after the lines are saved, so that 0 stands whatever the saving may have put under this
  // key.
  store.SetIntAttribute(bag, "CFindText.Done.Bool", 0);
}

// The done flag is set after the one step that can fail here, loading the fill settings, so a face
// whose saving fails is not taken for finished.
Status SaveFace(AttributeStore& store, Face face, const SheetFace& detected) {
  const Bag bag = GetImageBag(face);
  const PageDetectResults& results = detected.results;
  CSkwDet::YRM_SavePageDetectResults(store, GetSideBag(face), results, detected.image.resolution());
  if (store.IsOn(bag, kScannerFillEnableKey)) {
    YELM_ASSIGN(const ScannerBkgDetectSettings fill, CSBkgDet::YRM_LoadSettings(store, bag));
    if (ScannerFillBlocked(fill, results.scanner_bkg, results.page_color)) {
      store.SetIntAttribute(bag, kScannerFillEnableKey, 0);
    }
  }
  store.SetIntAttribute(bag, kDoneKey, 1);
  CBarcode::YRM_SaveResults(store, bag, detected.barcodes);
  SaveTextLines(store, face, detected);
  return kOk;
}

Status Process(ModulePage& page) {
  AttributeStore& store = page.store;
  const auto is_done = [&](Face face) { return store.IsNonZero(GetImageBag(face), kDoneKey); };
  const Image* other_image = ImageOf(store, Opposite(page.face));
  // Both faces may lead to the same image, which must then be treated as a single face and not be
  // compared with itself.
  const bool duplex = other_image != nullptr && other_image != &page.image;
  YELM_ASSIGN(const Demands demands, LoadDemands(store));
  // One finished face is not enough on a two-sided sheet: if either flag is missing, both faces
  // are detected again.
  if (is_done(page.face) && (!duplex || is_done(Opposite(page.face)))) return kOk;

  YELM_ASSIGN(const OrientationSettings orientation, CAOrient::YRM_LoadSettings(store, page.image_bag));
  Progress progress = CSkwDet::LoadProgress(store);
  // With two images the front is loaded first whichever face the call is for, as the engine tells
  // front and back apart.
  YELM_ASSIGN(SheetFace first, LoadFace(store, duplex ? Face::kFront : page.face, demands, progress));
  if (!duplex) {
    YELM_TRY(Unmapped(RunPageDetection(&orientation.shape, first)));
    YELM_TRY(Unmapped(progress.Advance()));
    return SaveFace(store, page.face, first);
  }
  YELM_ASSIGN(SheetFace back, LoadFace(store, Face::kBack, demands, progress));
  YELM_TRY(Unmapped(RunPageDetection(&orientation.shape, first, &back)));
  YELM_TRY(SaveFace(store, Face::kFront, first));
  return SaveFace(store, Face::kBack, back);
}

}  // namespace

bool GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  const Bag bag = store.image_bag();
  // What the scanner has cropped still needs its colours measured when it is to be binarized here.
  const bool binarizes_here = store.IsNonZero(bag, "ZrvScsi.Multibit.Image.Required") &&
                              GetOutputColorFormat(store, bag) == ColorFormat::kBitonal;
  // A missing setting counts as on. An explicit 0 switches detection off even when the page is to
  // be binarized here; that need overrides just the host's suppression.
  return store.GetIntAttribute(bag, "CSkwDet.PageDetection.Bool").value_or(1) != 0 &&
         (!GetHostPageDetectionState(store, bag).suppress || binarizes_here);
}

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CEdgeDet.yrm", GetYRMEnableFromAttributeStore, Process});
}

}  // namespace yelm::CSkewDetect
