/*
 * Moves the findings of page detection between PageDetectResults and the attribute store. The
 * Visit functions pair each key that goes both ways with its field, and they run with a reader to
 * load or with a writer to save, so the two directions cannot drift apart. Loading first describes
 * a page that is the whole image and then lets stored values replace that. Saving adds keys that
 * the loader does not read back: a validity flag, the page's gray level, a fill value and a
 * summary in the host's units.
 */
#include "records/page_detect_results.h"

#include "core/arithmetic.h"
#include "core/settings_reader.h"
#include "imaging/geometry/tetragon.h"

namespace yelm {
namespace {

constexpr int kFullConfidence = 100;
constexpr int kHostUnitsPerInch = 1200;

constexpr PerSide<const char*> kSideWords{"left", "right", "top", "bottom"};
constexpr PerSide<const char*> kSideTitles{"Left", "Right", "Top", "Bottom"};
constexpr const char* kChannelTitles[] = {"Blue", "Green", "Red"};
// The corner tables are indexed in step with kCorners and the side tables by Side, so a change of
// order there must be followed here.
constexpr const char* kCornerWords[] = {"top_left", "top_right", "bottom_left", "bottom_right"};
constexpr const char* kCornerInitials[] = {"TL", "TR", "BL", "BR"};
constexpr const char* kHostCornerWords[] = {"upper_left", "upper_right", "lower_left", "lower_right"};

// Each Visit function hands every key and its field to `visit`, a SettingsReader or a ResultsWriter.

void VisitCorners(auto& visit, const char* name, auto& corners) {
  // The record comes in as auto&, which binds to a const one when saving and to a mutable one when
  // loading.
  for (int i = 0; i < Count(kCorners); ++i) {
    visit(Format("CSkewDetect.%s_%s_x.Double", name, kCornerWords[i]), (corners.*kCorners[i]).x);
    visit(Format("CSkewDetect.%s_%s_y.Double", name, kCornerWords[i]), (corners.*kCorners[i]).y);
  }
}

void VisitPageCorners(auto& visit, const char* name, auto& corners) {
  for (int i = 0; i < Count(kCorners); ++i) {
    visit(Format("CSkwDet.%s%sX.Double", name, kCornerInitials[i]), (corners.*kCorners[i]).x);
    visit(Format("CSkwDet.%s%sY.Double", name, kCornerInitials[i]), (corners.*kCorners[i]).y);
  }
}

void VisitOutline(auto& visit, auto& results) {
  for (const Side side : kSides) {
    visit(Format("CSkewDetect.tetragon_%s_eq_a.Double", kSideWords[side]), results.sides[side].a);
    visit(Format("CSkewDetect.tetragon_%s_eq_b.Double", kSideWords[side]), results.sides[side].b);
    visit(Format("CSkewDetect.tetragon_%s_eq_c.Double", kSideWords[side]), results.sides[side].c);
    visit(Format("CSkewDetect.tetragon_%s_eq_c_crop.Double", kSideWords[side]), results.sides[side].c_crop);
  }
  VisitCorners(visit, "tetragon_lms_current", results.lms_current);
  VisitCorners(visit, "tetragon_lms", results.lms);
  VisitCorners(visit, "tetragon_crop", results.crop);
  VisitPageCorners(visit, "Page", results.page);
  VisitPageCorners(visit, "UsePage", results.use_page);
  visit("CSkewDetect.use_roi.Bool", results.use_roi);
  // On loading, use_roi has just been read by the line above, so the two must stay in this order.
  // On saving, a page without the region leaves its corner keys unwritten.
  if (results.use_roi) VisitCorners(visit, "roi", results.roi);
}

void VisitImageChecks(auto& visit, auto& results) {
  visit("CSkewDetect.rect_dev_90_error.Double", results.rect_dev_90_error);
  visit("CSkewDetect.rect_dev_attempted.Bool", results.rect_dev_attempted);
  visit("CSkewDetect.rect_dev_detected.Bool", results.rect_dev_detected);
  visit("CSkewDetect.rect_dev_corrected.Bool", results.rect_dev_corrected);
  visit("CSkewDetect.image_blur_score.Int", results.image_blur_score);
  visit("CSkewDetect.image_blur_spread.Int", results.image_blur_spread);
  visit("CSkewDetect.image_blurry.Bool", results.image_blurry);
  visit("CSkewDetect.image_oversaturated.Bool", results.image_oversaturated);
  visit("CSkewDetect.image_undersaturated.Bool", results.image_undersaturated);
}

void VisitBandsAndColors(auto& visit, auto& results) {
  visit("CSkewDetect.Preserve_Bands.Bool", results.Preserve_Bands);
  visit("CSkewDetect.Found_Bands.Bool", results.Found_Bands);
  for (const Side side : kSides) {
    visit(Format("CSkewDetect.Found_Band_%s.Int", kSideTitles[side]), results.Found_Band[side]);
  }
  for (const int channel : {kBlue, kGreen, kRed}) {
    visit(Format("CSkewDetect.Band_Bkg_%s.Byte", kChannelTitles[channel]), results.Band_Bkg[channel]);
    visit(Format("CSkewDetect.Page_%s.Byte", kChannelTitles[channel]), results.page_color[channel]);
  }
}

// The full results and the separate scanner load and save share these keys, so within one bag the
// later save replaces the earlier one.
void VisitScannerBackground(auto& visit, auto& info) {
  visit("CSkewDetect.Scanner_Bkg_Bitdepth.Int", info.Scanner_Bkg_Bitdepth);
  visit("CSkewDetect.Scanner_Bkg_Num.Int", info.Scanner_Bkg_Num);
  for (const int channel : {kBlue, kGreen, kRed}) {
    visit(Format("CSkewDetect.%s.Min.Byte", kChannelTitles[channel]), info.min[channel]);
    visit(Format("CSkewDetect.%s.Median.Byte", kChannelTitles[channel]), info.median[channel]);
    visit(Format("CSkewDetect.%s.Max.Byte", kChannelTitles[channel]), info.max[channel]);
  }
  visit("CSkewDetect.Scanner_Bkg_Is_Black.Bool", info.Scanner_Bkg_Is_Black);
}

void VisitDeskew(auto& visit, auto& deskew) {
  visit("CSkwDet.PageAngle.Double", deskew.PageAngle);
  visit("CSkwDet.AltAngle.Double", deskew.AltAngle);
  visit("CSkwDet.Angle.Double", deskew.Angle);
  visit("CSkwDet.ShiftX.Double", deskew.ShiftX);
  visit("CSkwDet.ShiftY.Double", deskew.ShiftY);
  visit("CSkwDet.RotWidth.Int", deskew.RotWidth);
  visit("CSkwDet.RotHeight.Int", deskew.RotHeight);
  visit("CSkwDet.Confidence.Int", deskew.Confidence);
  visit("CSkwDet.CropConfidence.Int", deskew.CropConfidence);
  for (const Side side : kSides) {
    visit(Format("CSkwDet.CropConfidence%s.Int", kSideTitles[side]), deskew.side_crop_confidence[side]);
  }
  visit("CSkwDet.Support.Int", deskew.Support);
  visit("CSkwDet.MaxIndex.Int", deskew.MaxIndex);
  visit("CSkwDet.DeskewType.Int", deskew.DeskewType);
}

void VisitResults(auto& visit, const AttributeStore& store, auto& results) {
  VisitImageChecks(visit, results);
  VisitOutline(visit, results);
  VisitBandsAndColors(visit, results);
  VisitScannerBackground(visit, results.scanner_bkg);
  VisitDeskew(visit, results.deskew);
  // The switch is looked up at the time of each call. An offset saved while it was on is not read
  // back once it is off, and the field then keeps its default.
  if (store.IsOn(Bag::kCommon, "CSkewDetect.recognize_text_snippet.Bool")) {
    visit("CSkewDetect.snippet_offset_x.Int", results.snippet_offset.x);
    visit("CSkewDetect.snippet_offset_y.Int", results.snippet_offset.y);
  }
}

// The page as a scanner's host reads it.
void WriteHostCornerKeys(const ResultsWriter& write, const PageDetectResults& results, Resolution resolution) {
  // At 200 dpi, 300 pixels become 300 * 1200 / 200 = 1800 units. A resolution of 0 or less gives 0
  // and keeps the divisor positive.
  const auto host_units = [](int pixels, int dpi) { return dpi > 0 ? MulDiv(pixels, kHostUnitsPerInch, dpi) : 0; };
  for (int i = 0; i < Count(kCorners); ++i) {
    const Point corner = results.use_page.*kCorners[i];
    write(Format("%s_x_detected", kHostCornerWords[i]), host_units(TruncToInt(corner.x), resolution.x));
    write(Format("%s_y_detected", kHostCornerWords[i]), host_units(TruncToInt(corner.y), resolution.y));
  }
  write("document_width_detected", host_units(results.deskew.RotWidth, resolution.x));
  write("document_height_detected", host_units(results.deskew.RotHeight, resolution.y));
  // The host takes hundredths of a degree as a whole number: 1.257 degrees becomes 125.
  write("skew_angle_detected", TruncToInt(results.deskew.Angle * 100));
  // Both flags are set on every save, whatever the confidences are, and after the numbers above.
  write("crop_info_available", 1);
  write("skew_detection_complete", 1);
}

}  // namespace

void InitPageResultFullImage(Size image, RotatedRect& deskew, Tetragon& corners) {
  corners = ImageCorners(image);
  // Assigning the whole record also resets what is not named here, so angles, shifts and support
  // go back to 0 even if the caller passes a used one.
  deskew = {.found = true,
            .RotWidth = image.width,
            .RotHeight = image.height,
            .Confidence = kFullConfidence,
            .page_angle_confidence = kFullConfidence,
            .alt_angle_confidence = kFullConfidence,
            .CropConfidence = kFullConfidence,
            .side_crop_confidence = {kFullConfidence, kFullConfidence, kFullConfidence, kFullConfidence},
            .MaxIndex = -1,
            .DeskewType = kDeskewByRotation};
}

namespace CSkwDet {

PageDetectResults YRM_LoadResults(const AttributeStore& store, Bag bag, Size image) {
  PageDetectResults results;
  results.page_color = {kWhite, kWhite, kWhite};
  // The fields that are not stored keep what is set here. A loaded rectangle therefore has found
  // set and both angle confidences at 100, whatever detection had come to.
  InitPageResultFullImage(image, results.deskew, results.page);
  // Without page detection the page is the whole image in every set, which the reports and the maps to the input
  // image read.
  results.use_page = results.crop = results.lms = results.lms_current = results.page;
  // Settings can name these keys too, so the numbers are kept to what a page can have.
  SettingsReader reader(store, bag);
  const auto read = [&](std::string_view key, auto& field) {
    // The parameter is a reference, so decltype gives bool& and not bool. Switches have no range
    // to check, which is why they take the call without one.
    if constexpr (std::is_same_v<decltype(field), bool&>) {
      reader(key, field);
    } else {
      reader(key, field, kBounded);
    }
  };
  VisitResults(read, store, results);
  return results;
}

void YRM_SavePageDetectResults(AttributeStore& store, Bag bag, const PageDetectResults& results,
                               Resolution resolution) {
  const ResultsWriter write(store, bag);
  write("CSkewDetect.Results_Valid.Bool", 1);
  VisitResults(write, store, results);
  const Bgr& color = results.page_color;
  // The weights add up to 10, so the result stays within a byte: blue 100, green 200 and red 50
  // give (1400 + 100 + 100) / 10 = 160.
  write("CSkewDetect.Page_Gray.Byte", (7 * color[kGreen] + color[kBlue] + 2 * color[kRed]) / 10);
  WriteHostCornerKeys(write, results, resolution);
  write("SkewCorrection.fill_value", results.scanner_bkg.Scanner_Bkg_Is_Black ? kBlack : kWhite);
}

ScannerBkgInfo YRM_LoadScannerBkgInfo(const AttributeStore& store, Bag bag) {
  // Since filled is not stored, it comes back false even when the other fields were found.
  ScannerBkgInfo info;
  const SettingsReader read(store, bag);
  VisitScannerBackground(read, info);
  return info;
}

void YRM_SaveScannerBkgInfo(AttributeStore& store, Bag bag, const ScannerBkgInfo& info) {
  const ResultsWriter write(store, bag);
  VisitScannerBackground(write, info);
}

}  // namespace CSkwDet
}  // namespace yelm
