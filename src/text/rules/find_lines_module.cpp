/*
 * Runs the search for rules on the bitonal image of a page and stores the lines found. The
 * settings in the store are meant for 300 dpi and are adapted to the page before FindGraphicLines
 * gets them. The search reads what WithoutBarcodes returns, whereas marks and erasures go to the
 * index image and to the page's own pixels.
 */
#include "text/rules/find_lines_module.h"

#include "core/arithmetic.h"
#include "core/module.h"
#include "records/index_image.h"
#include "text/rules/graphic_line_finder.h"
#include "text/text_image.h"

namespace yelm::CFindLines {
namespace {

constexpr int kLeastSegmentLength = 23;  // pixels; shorter stretches are found in any line of text

Result<FindLinesSettings> YRM_LoadSettings(const AttributeStore& store, int dpi) {
  FindLinesSettings settings;
  SettingsReader read(store, store.image_bag());
  read("CFindLines.RemoveLines.Bool", settings.RemoveLines);
  read("CFindLines.Direction.Byte", settings.Direction);
  read("CFindLines.MinSegLength.Int", settings.MinSegLength);
  read("CFindLines.MinLineLength.Int", settings.MinLineLength);
  read("CFindLines.MaxLineThickness.Int", settings.MaxLineThickness);
  read("CFindLines.MaxFatStretch.Int", settings.MaxFatStretch);
  read("CFindLines.MaxBrokenLineThickness.Int", settings.MaxBrokenLineThickness);
  read("CFindLines.FringeThickness.Int", settings.FringeThickness);
  read("CFindLines.StitchLines.Bool", settings.StitchLines);
  read("CFindLines.MaxComponents.Int", settings.MaxComponents);
  read("CFindLines.ThickenRad.Int", settings.ThickenRad, kBounded);
  read("CFindLines.AspectThr.Int", settings.AspectThr, kPositive);
  read("CFindLines.MinGoodPercent.Int", settings.MinGoodPercent, {-1000, 1000});
  // FringeThickness and MaxBrokenLineThickness are left out because the mask code scales them
  // itself; here they would be scaled twice. At 600 dpi a MinLineLength of 75 becomes 150.
  for (int* length :
       {&settings.MinSegLength, &settings.MinLineLength, &settings.MaxLineThickness, &settings.MaxFatStretch}) {
    *length = ScaleToResolution(*length, dpi, 300);
  }
  // Has to follow the scaling: at 200 dpi a length of 24 shrinks to 16 and is raised to 23.
  settings.MinSegLength = std::max(settings.MinSegLength, kLeastSegmentLength);
  return read.Finish(settings);
}

Status FindAndStoreLines(ModulePage& page) {
  const Image& bitonal = *BitonalImageOf(page.store, page.face);
  YELM_ASSIGN(const FindLinesSettings settings, YRM_LoadSettings(page.store, bitonal.x_dpi()));
  // Another pixel format is no error, but nothing is stored then.
  if (!bitonal.is_bitonal()) return kOk;

  const Image& index_image = IndexImageOf(page.store, bitonal);
  Result<Vector<GraphicLine>> lines =
      FindGraphicLines(WithoutBarcodes(bitonal, index_image), settings, bitonal, index_image);
  YELM_TRY(Unmapped(lines.status()));
  // An empty list is stored too.
  YRM_SaveResults(page.store, page.image_bag, {.lines = *std::move(lines)});
  return kOk;
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CFindLines.yrm", GetYRMEnableFromAttributeStore, FindAndStoreLines});
}

}  // namespace yelm::CFindLines
