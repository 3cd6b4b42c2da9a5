/*
 * Runs the page modules in a fixed order over one attribute store, which carries their data from
 * step to step. Each module handles the front and then, in a duplex call, the back, before the
 * next module starts. Page detection sits between two tables and takes a larger share of the
 * progress. A preview ends after it, and the first failure ends the chain.
 */
#include "frame/module_chain.h"

#include <span>

#include "barcode/barcode_module.h"
#include "barcode/health/health_module.h"
#include "binarize/binarize_module.h"
#include "binarize/color/color_detect_module.h"
#include "binarize/color/color_modules.h"
#include "binarize/despeckle_module.h"
#include "binarize/orientation/orientation_module.h"
#include "binarize/pictures/picture_modules.h"
#include "cleanup/background/background_detect_module.h"
#include "cleanup/background/background_fill_module.h"
#include "cleanup/blank/blank_page_module.h"
#include "cleanup/deskew/deskew_module.h"
#include "cleanup/geometry/border_crop_module.h"
#include "cleanup/geometry/final_image_module.h"
#include "cleanup/geometry/quarter_turn_module.h"
#include "cleanup/geometry/square_pixels_module.h"
#include "cleanup/gray_output.h"
#include "cleanup/holes/hole_detect_module.h"
#include "cleanup/holes/hole_fill_module.h"
#include "cleanup/merge/merge_module.h"
#include "cleanup/sharpen_module.h"
#include "frame/dump_module.h"
#include "pagedetect/page_detect_module.h"
#include "text/finder/find_text_module.h"
#include "text/print_type/print_type_module.h"
#include "text/recognition/rec_text_module.h"
#include "text/rules/find_lines_module.h"
#include "zones/zone_extract_module.h"

namespace yelm {
namespace {

using ProcessProc = Status (*)(AttributeStore& store);

// The name is what a caller gets back in refused when the step fails.
struct ModuleStep {
  std::string_view name;
  ProcessProc process;
};

// Callers know the percentages, so a step without work is still counted.
Status NoModule(AttributeStore& /*store*/) { return kOk; }

// Modules that need the colour of a page keep it from turning grey earlier.
Status FinishImage(AttributeStore& store) {
  // Must come before the final image step, and its error code is mapped to a module's code so that
  // both calls fail in the same way.
  YELM_TRY(MapModuleErrorCode(EnsureGrayOutput(store, store.GetCurrentSide(), store.image_bag())));
  return CFinalImg::YRM_ProcessProc(store);
}

// Table order is running order, and StepTotal counts the rows, so adding one also shifts the
// percentages.
constexpr ModuleStep kBeforeDetection[] = {
    {"CDumpImg", CDumpImg::YRM_ProcessProc},
    {"CDPICorr", CDPICorr::YRM_ProcessProc},
    {"CHealth", CHealth::YRM_ProcessProc},
    {"CColorCorr", CColorCorr::YRM_ProcessProc},
};

// Kept out of the tables because RunSteps advances by one step per module, while this one advances
// by DetectionSteps.
constexpr ModuleStep kPageDetection{"CSkewDetect", CSkewDetect::YRM_ProcessProc};

// These 28 rows run only outside a preview. The rows without a name do nothing but hold their
// place in the progress count.
constexpr ModuleStep kAfterDetection[] = {
    {"CHoleDet", CHoleDet::YRM_ProcessProc},
    {"CHoleFil", CHoleFil::YRM_ProcessProc},
    {"CBlkPage", CBlkPage::YRM_ProcessProc},
    {"CColrDet", CColrDet::YRM_ProcessProc},
    {"", NoModule},
    {"CBarcode", CBarcode::YRM_ProcessProc},
    {"CSkwCorr", CSkwCorr::YRM_ProcessProc},
    {"CSBkgDet", CSBkgDet::YRM_ProcessProc},
    {"CColrDrp", CColrDrp::YRM_ProcessProc},
    {"CBinarize", CBinarize::YRM_ProcessProc},
    {"CSBkgFil", CSBkgFil::YRM_ProcessProc},
    {"CAOrient", CAOrient::YRM_ProcessProc},
    {"CRotate", CRotate::YRM_ProcessProc},
    {"CBrdCrop", CBrdCrop::YRM_ProcessProc},
    {"CDespeck", CDespeck::YRM_ProcessProc},
    {"", NoModule},
    {"CFindLines", CFindLines::YRM_ProcessProc},
    {"CFindText", CFindText::YRM_ProcessProc},
    {"CDetectColorObjects", CDetectColorObjects::YRM_ProcessProc},
    {"CHalfTone", CHalfTone::YRM_ProcessProc},
    {"CDetectMpHp", CDetectMpHp::YRM_ProcessProc},
    {"CZoneExtract", CZoneExtract::YRM_ProcessProc},
    {"CRecText", CRecText::YRM_ProcessProc},
    {"CColorAdj", CColorAdj::YRM_ProcessProc},
    {"CBleach", CBleach::YRM_ProcessProc},
    {"CSharpen", CSharpen::YRM_ProcessProc},
    {"CFinalImg", FinishImage},
    {"CMergeFB", CMergeFB::YRM_ProcessProc},
};

// Parsing, and two after the chain.
constexpr int kFrameSteps = 3;

// Page detection reports its own progress within this share.
int DetectionSteps(ChainMode mode) {
  // StepTotal and RunProcessingModules both take the share from here, which keeps the announced
  // total equal to the steps advanced.
  if (mode.preview) return mode.duplex ? 12 : 7;
  return mode.duplex ? 16 : 9;
}

Status RunOnBothFaces(AttributeStore& store, ChainMode mode, const ModuleStep& module, String& refused) {
  // Modules learn which face to work on from the store's current side, so it must be set before
  // each call. After a duplex step it stays at the back.
  store.SetCurrentSide(Face::kFront);
  Status status = module.process(store);
  // A failure on the front skips the back, so the status and the name belong to the same run.
  if (status.ok() && mode.duplex) {
    store.SetCurrentSide(Face::kBack);
    status = module.process(store);
  }
  if (!status.ok()) refused = module.name;
  return status;
}

Status RunSteps(AttributeStore& store, ChainMode mode, std::span<const ModuleStep> modules, Progress& progress,
                String& refused) {
  for (const ModuleStep& module : modules) {
    YELM_TRY(RunOnBothFaces(store, mode, module, refused));
    // One step per module, even when it ran on two faces. A failure from Advance also ends the
    // chain, but leaves refused as it was.
    YELM_TRY(progress.Advance());
  }
  return kOk;
}

}  // namespace

int StepTotal(ChainMode mode) {
  // A full simplex call makes 3 + 4 + 9 + 28 = 44 steps and a full duplex call 51; previews make
  // 14 and 19.
  return kFrameSteps + Count(kBeforeDetection) + DetectionSteps(mode) + (mode.preview ? 0 : Count(kAfterDetection));
}

Status RunProcessingModules(AttributeStore& store, ChainMode mode, Progress& progress, String& refused) {
  YELM_TRY(RunSteps(store, mode, kBeforeDetection, progress, refused));

  // Published after the first table has advanced the count and before detection runs, so that
  // detection can place its own progress within the whole.
  store.SetIntAttribute(Bag::kCommon, "CSkwDet.ProgressCount.Int", progress.step_count());
  store.SetIntAttribute(Bag::kCommon, "CSkwDet.ProgressMaxCount.Int", progress.step_total());
  YELM_TRY(RunOnBothFaces(store, mode, kPageDetection, refused));
  YELM_TRY(progress.Advance(DetectionSteps(mode)));

  return mode.preview ? kOk : RunSteps(store, mode, kAfterDetection, progress, refused);
}

}  // namespace yelm
