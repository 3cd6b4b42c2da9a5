/*
 * Connects the print type classifier to the attribute store. For a page it reads the settings,
 * loads the text lines stored so far, has the classifier add hand print lines and label the index
 * image, and stores the extended list. A page whose image is not bitonal is left as it is.
 * RunModule receives the page function together with the check that enables it.
 */
#include "text/print_type/print_type_module.h"

#include "core/module.h"
#include "records/index_image.h"
#include "records/text_enables.h"
#include "text/print_type/print_type.h"
#include "text/text_image.h"

namespace yelm::CDetectMpHp {
namespace {

constexpr Range kPercent{0, 100};

Result<MpHpSettings> YRM_LoadSettings(const AttributeStore& store) {
  MpHpSettings settings;
  SettingsReader read(store, store.image_bag());
  read("CDetectMpHp.DetectSignatures.Bool", settings.detect_signatures);
  read("CDetectMpHp.NumActToAvg.Int", settings.variants, kPositive);
  read("CDetectMpHp.ConfidenceThreshold.Int", settings.min_confidence);
  read("CDetectMpHp.MaxTransitionsComplex.Int", settings.complex_transitions);
  read("CDetectMpHp.MaxTransitionsSimple.Int", settings.simple_transitions);
  read("CDetectMpHp.MinWidthHeight.Int", settings.min_size);
  read("CDetectMpHp.MaxBlacknessPerc.Int", settings.max_fill);
  read("CDetectMpHp.MinBlacknessPerc.Int", settings.min_fill);
  read("CDetectMpHp.MaxBbBlacknessPerc.Int", settings.max_region_density);
  // Must be positive because the judging divides the page's longer side by it.
  read("CDetectMpHp.MaxCompPageRatio.Int", settings.page_ratio, kPositive);
  // The prefix of this key has a capital P, unlike its siblings. The value caps the number of
  // marks in one region; a region with more is dismissed as machine print.
  read("CDetectMPHp.High_Freq_Threshold.Int", settings.max_region_marks);
  read("CDetectMpHp.IgnoreSmallCompsThreshold.Int", settings.max_tiny_marks);
  read("CDetectMpHp.MinPixels.Int", settings.min_pixels);
  read("CDetectMpHp.ThrAngleDev45.Int", settings.angle_deviation);
  read("CDetectMpHp.MaxWhHwRatio.Double", settings.max_elongation);
  read("CDetectMpHp.AspectRatioAllow.Double", settings.axis_ratio_to_allow);
  read("CDetectMpHp.AspectRatioKill.Double", settings.axis_ratio_to_reject);
  read("CDetectMpHp.NetworkFlags.Int", settings.network_mask);
  Rect& region = settings.region_of_interest;
  read("CDetectMpHp.RegionOfInterestPercX1.Int", region.left, kPercent);
  read("CDetectMpHp.RegionOfInterestPercY1.Int", region.top, kPercent);
  read("CDetectMpHp.RegionOfInterestPercX2.Int", region.right, kPercent);
  read("CDetectMpHp.RegionOfInterestPercY2.Int", region.bottom, kPercent);
  // The bounds above check each percentage alone; an empty or reversed region shows only when they
  // are compared.
  read.Require(region.left < region.right && region.top < region.bottom);
  return read.Finish(settings);
}

Status FindHandPrint(ModulePage& page) {
  YELM_ASSIGN(const MpHpSettings settings, YRM_LoadSettings(page.store));
  const Image& bitonal = *BitonalImageOf(page.store, page.face);
  if (!bitonal.is_bitonal()) return kOk;

  const Image& index_image = IndexImageOf(page.store, bitonal);
  // The classifier appends to this list, so it has to hold the earlier lines already, or saving
  // would lose them.
  TextLineList lines = CFindText::YRM_LoadResults(page.store, page.image_bag);
  YELM_TRY(Unmapped(ClassifyPrintType(settings, WithoutGraphics(bitonal, index_image), lines, index_image)));
  CFindText::YRM_SaveResults(page.store, page.image_bag, lines);
  return kOk;
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CDetectMpHp.yrm", GetYRMEnableFromAttributeStore, FindHandPrint});
}

}  // namespace yelm::CDetectMpHp
