/*
 * Turns the attribute store into the settings that page detection runs on. YRM_LoadSettings sets
 * up readers over the module call's bag, the face's image bag and the cascade of face and depth,
 * and the Read functions use them to overwrite defaults, each in its own part of the record. The
 * order of the calls counts, because later ones consult or override what earlier ones settled.
 * Refused values are remembered by the readers and become a failure at the end. Loading also
 * writes to the store: it clears the host's polar rotation and, for a cheque's front, two MICR
 * keys.
 */
#include "records/page_detect_settings.h"

#include <algorithm>
#include <utility>

#include "core/settings_reader.h"
#include "core/text.h"
#include "records/page_detect_keys.h"

namespace yelm {
namespace {

constexpr PerSide<const char*> kSideWords = {"left", "right", "top", "bottom"};
constexpr Range kPixelLength{0, kMaxImageSide};
// Starts at 1 because a step of 0 would not advance. It also serves for the smallest number of
// edges in a side fit, which must not be 0.
constexpr Range kPixelStep{1, kMaxImageSide};
constexpr Range kSignedPixelLength{-kMaxImageSide, kMaxImageSide};
constexpr Range kAnyInt{INT_MIN, INT_MAX};  // for values that are only compared

// A 0 stands for a length that the table does not give. LookUpSensor copies it as it is, and
// ReadCamera then treats the length as unknown.
struct CameraSensor {
  std::string_view model;
  double focal_length;
  double width;
  double height;
};

// The first matching row wins, so "iPhone 4" stops at its own row before "iPhone 4S" is tried. The
// key sensor_defaults_index counts these rows from 0, so a row inserted in the middle changes what
// stored indexes mean.
constexpr CameraSensor kCameraSensorTable[] = {
    {"iPhone 3GS", 3.85, 3.58, 2.69},     {"iPhone 4", 3.85, 4.54, 3.42},    {"iPhone 4S", 4.28, 4.54, 3.42},
    {"iPhone 5", 4.13, 4.54, 3.42},       {"HTC One", 3.82, 4.8, 3.6},       {"HTC One X", 4.76, 4.54, 3.42},
    {"GT-N8000", 3.43, 3.93, 2.95},       {"Galaxy S II", 4.0, 4.54, 3.42},  {"Galaxy S III", 3.7, 4.54, 3.42},
    {"Galaxy S4 I9500", 4.2, 4.69, 3.53}, {"Galaxy S4 Zoom", 0, 6.17, 4.55}, {"SCH-I510", 4.03, 0, 0},
    {"Lumia 920", 0, 4.8, 3.6},           {"Lumia 1020", 0, 8.8, 6.6},       {"808 PureView", 0, 10.67, 8.0},
    {"myTouch", 0, 4.54, 3.42},
};

// The three places that keys are looked up in.
struct Readers {
  SettingsReader call;   // the bag of the module call
  SettingsReader image;  // the face's image bag
  CascadeReader cascade;
};

void ReadDocumentSize(SettingsReader& read, DocumentSizeSettings& document) {
  read("CSkewDetect.estimate_dpi.Bool", document.estimate_dpi);
  read("CSkewDetect.document_size.Int", document.document_size, {0, 3});
  read("CSkewDetect.small_document_larger_dim.double", document.small_document_larger_dim, kBounded);
  read("CSkewDetect.medium_document_larger_dim.double", document.medium_document_larger_dim, kBounded);
  read("CSkewDetect.large_document_larger_dim.double", document.large_document_larger_dim, kBounded);
  read("CSkewDetect.document_smaller_dim.double", document.document_smaller_dim, kBounded);
  read("CSkewDetect.document_larger_dim.double", document.document_larger_dim, kBounded);
  // A larger dimension of 0 counts as not given, and a smaller one beside it stays where it is.
  // With both given the order does not matter: smaller 11 and larger 8.5 are exchanged.
  if (document.document_larger_dim > 0 && document.document_smaller_dim > document.document_larger_dim) {
    std::swap(document.document_smaller_dim, document.document_larger_dim);
  }
}

void ReadScaling(Readers& read, PageScalingSettings& scaling) {
  constexpr int kUnchangedScale = 60;
  read.call("CSkewDetect.do_scale_to_dpi.Bool", scaling.do_scale_to_dpi);
  read.image("CSkewDetect.scaled_cg_image_dpi.Int", scaling.scaled_cg_image_dpi, kBounded);
  read.image("CSkewDetect.scaled_bw_image_dpi.Int", scaling.scaled_bw_image_dpi, kBounded);
  read.image("CSkewDetect.use_org_dpi_for_barcodes.Bool", scaling.use_org_dpi_for_barcodes);
  // A fixed target resolution rules out the other ways of scaling. Their keys are not even read,
  // so a bad number in them cannot fail the load.
  if (scaling.do_scale_to_dpi) return;
  read.call("CSkewDetect.scale_image_down.Bool", scaling.scale_image_down);
  read.call("CSkewDetect.scale_down_factor.Int", scaling.scale_down_factor, {kUnchangedScale, kLargestSetting});
  // A factor of 60 leaves the size as it is, so it switches scaling down off even where its own
  // key asks for it. Lower factors are outside the range.
  if (scaling.scale_down_factor == kUnchangedScale) scaling.scale_image_down = false;
  read.call("CSkewDetect.determine_scaling_factor.Bool", scaling.determine_scaling_factor);
  // Read only when the factor is to be worked out, so that an unused minimum cannot be refused.
  if (scaling.determine_scaling_factor) read.call("CSkewDetect.minimum_dpi.Int", scaling.minimum_dpi, kBounded);
}

void ReadChequeSearch(SettingsReader& read, ChequeSearchSettings& search) {
  constexpr Range kDegrees{0, 40};  // with the slope of the code line, a side must stay short of a right angle
  read("CSkewDetect.check_luv_thr_front.Int", search.check_luv_thr_front, kBounded);
  read("CSkewDetect.check_luv_thr_back.Int", search.check_luv_thr_back, kBounded);
  read("CSkewDetect.check_min_num_micr.Int", search.check_min_num_micr, kPositive);
  read("CSkewDetect.check_max_num_micr.Int", search.check_max_num_micr, kBounded);
  read("CSkewDetect.check_micr_height_to_bot_offset_ratio.Double", search.check_micr_height_to_bot_offset_ratio,
       kBounded);
  read("CSkewDetect.check_max_projective_check_height.Double", search.check_max_projective_check_height, kBounded);
  read("CSkewDetect.check_falloff_percent.Int", search.check_falloff_percent, kBounded);
  read("CSkewDetect.check_large_bump_thr.Int", search.check_large_bump_thr, kBounded);
  read("CSkewDetect.check_alt_angle_peak_thr.Int", search.check_alt_angle_peak_thr, kBounded);
  read("CSkewDetect.check_alt_angle_diff.Double", search.check_alt_angle_diff, kDegrees);
  read("CSkewDetect.check_peak_sensitivity_thr.Int", search.check_peak_sensitivity_thr, kBounded);
  read("CSkewDetect.check_max_angle_diff_top.Double", search.check_max_angle_diff_top, kDegrees);
  read("CSkewDetect.check_max_angle_diff_bot.Double", search.check_max_angle_diff_bot, kDegrees);
  read("CSkewDetect.check_max_angle_diff_lr.Double", search.check_max_angle_diff_lr, kDegrees);
  // The keys are numbered from 0, as in "CSkewDetect.check_micr_thr_0.Byte", one for each entry of
  // the array.
  for (int i = 0; i < Count(search.check_micr_thr); ++i) {
    read(Format("CSkewDetect.check_micr_thr_%d.Byte", i), search.check_micr_thr[i]);
  }
  for (const Side side : kSides) {
    read(Format("CSkewDetect.check_max_margin_%s.Double", kSideWords[side]), search.check_max_margin[side], kBounded);
  }
}

void ReadChequeMode(Readers& read, AttributeStore& store, Bag bag, ChequeModeSettings& cheque) {
  constexpr std::string_view kFindKey = "CFindText.FindMICRLine";
  constexpr std::string_view kRecogniseKey = "CRecText.DoRecognitionMICR.Bool";
  read.call(kFindKey, cheque.FindMICRLine);
  read.call(kRecogniseKey, cheque.DoRecognitionMICR);
  read.call("CSkewDetect.process_check_front.Bool", cheque.process_check_front);
  read.call("CSkewDetect.process_check_back.Bool", cheque.process_check_back);
  // One call can take the sheet for the front or for the back of a cheque, not for both. Asking
  // for both makes the load fail.
  read.call.Require(!(cheque.process_check_front && cheque.process_check_back));
  // The store is changed only after both keys were read, so this record keeps what the caller
  // asked for, while whoever reads the same bag next finds both turned off. A second load from
  // that bag sees them off as well, so moving this block above the reads would lose the request.
  if (cheque.process_check_front) {
    store.SetIntAttribute(bag, kFindKey, 0);
    store.SetIntAttribute(bag, kRecogniseKey, 0);
  }
  // Both uses share one group of thresholds. Without either of them the group keeps its defaults,
  // and its keys are not checked.
  if (cheque.finds_outline() || cheque.reads_micr()) ReadChequeSearch(read.image, cheque.search);
}

void ReadTone(SettingsReader& read, PageToneSettings& tone) {
  read("CSkewDetect.convert_to_gray.Bool", tone.convert_to_gray);
  read("CBinarize.Wei_Blue_To_Gray.Int", tone.Wei_Blue_To_Gray, kBounded);
  read("CBinarize.Wei_Green_To_Gray.Int", tone.Wei_Green_To_Gray, kBounded);
  read("CBinarize.Wei_Red_To_Gray.Int", tone.Wei_Red_To_Gray, kBounded);
  // Weights that add up to 0 cannot be normalised. It is the sum that is tested here, not each
  // weight: 1, 2 and -3 are refused, while a single weight of 0 passes this test.
  read.Require(tone.Wei_Blue_To_Gray + tone.Wei_Green_To_Gray + tone.Wei_Red_To_Gray != 0);
  read("CSkewDetect.correct_illumination.Bool", tone.correct_illumination);
  read("CSkewDetect.percent_correct_illumination.Int", tone.percent_correct_illumination, kBounded);
  read("CSkewDetect.stretch_brightness.Bool", tone.stretch_brightness);
}

void ReadRectification(Readers& read, const ChequeModeSettings& cheque, RectificationSettings& rectify) {
  read.call("CSkewDetect.do_rectangularization_detection.Bool", rectify.do_rectangularization_detection);
  read.call("CSkewDetect.do_rectangularization.Bool", rectify.do_rectangularization);
  read.call("CSkewDetect.try_parabolic_fit.Bool", rectify.try_parabolic_fit);
  // These two count any number but 0 as on.
  read.call.NonZero("CSkewDetect.rectangularize_projective.Bool", rectify.rectangularize_projective);
  read.call.NonZero("CSkewDetect.rectangularize_curvature.Bool", rectify.rectangularize_curvature);
  // The test does not look at do_rectangularization, so turning both kinds of correction off fails
  // the load even where no correction is wanted.
  read.call.Require(rectify.rectangularize_projective || rectify.rectangularize_curvature);
  read.image("CSkewDetect.abort_if_page_reject.Bool", rectify.abort_if_page_reject);
  read.image("CSkewDetect.rectangularization_angle_thr.double", rectify.rectangularization_angle_thr);
  read.image("CSkewDetect.side_angle_diff_thr.double", rectify.side_angle_diff_thr);
  // A cheque is always surrounded with black.
  if (!rectify.do_rectangularization || cheque.finds_outline()) return;
  // Once rectifying is on, filling with the scanner's backing becomes the default, and the key
  // below can still turn it off. On the early return above, the record's own defaults for the fill
  // remain.
  rectify.Fill_Color_Scanner_Bkg = true;
  read.image("CSkwCor.Fill_Color_Scanner_Bkg.Bool", rectify.Fill_Color_Scanner_Bkg);
  read.image("CSkwCor.Fill_Color_Red.Byte", rectify.Fill_Color[kRed]);
  read.image("CSkwCor.Fill_Color_Green.Byte", rectify.Fill_Color[kGreen]);
  read.image("CSkwCor.Fill_Color_Blue.Byte", rectify.Fill_Color[kBlue]);
}

void ReadSkew(Readers& read, SkewSettings& skew) {
  // The store holds hundredths of a degree, and the starting value of 1 makes the default 0.01
  // degrees. The division is by 100.0 because an integer division would turn anything below 100
  // into 0.
  int passthrough_hundredths = 1;
  read.image("Deskew.ResampleMethod.AngleThreshold.Passthrough", passthrough_hundredths);
  skew.passthrough_angle = passthrough_hundredths / 100.0;
  read.call.NonZero("auto_deskew_edges", skew.auto_deskew_edges);
  read.call("auto_deskew_content", skew.auto_deskew_content);
  read.cascade("min_ok_skew_confidence", skew.min_ok_skew_confidence, kAnyInt);
  read.cascade("max_alt_to_page_angle_diff.double", skew.max_alt_to_page_angle_diff);
  read.cascade("thr_alt_edge", skew.thr_alt_edge);
  read.cascade("min_ok_alt_angle_confidence", skew.min_ok_alt_angle_confidence, kAnyInt);
}

// The polar part must be applied once only, so it is taken out of the store.
double TakeHostRotation(AttributeStore& store, Bag bag, Bag image_bag) {
  // Both angles are whole hundredths of a degree and the result is in degrees with the sign
  // reversed: rotate_angle 150 and polar_rotate_angle 50 give -2.0.
  double hundredths = store.GetIntAttribute(bag, "rotate_angle").value_or(0);
  // A polar rotation that is marked complete is left out of the sum. Its key is cleared below in
  // either case, so a second load from this bag finds the plain angle alone.
  if (!store.IsNonZero(image_bag, "ZrvScsi.PolarRotation.Complete")) {
    hundredths += store.GetIntAttribute(bag, "polar_rotate_angle").value_or(0);
  }
  store.SetIntAttribute(bag, "polar_rotate_angle", 0);
  // The case of 0 stands apart because 0 / -100.0 would be a negative zero.
  return hundredths == 0 ? 0 : hundredths / -100.0;
}

void ReadWhatToDo(Readers& read, HostPageDetectionState host, PageDetectSettings& settings) {
  read.call("CSkewDetect.do_preview.Bool", settings.do_preview);
  read.call("auto_crop", settings.auto_crop);
  read.call("auto_deskew", settings.auto_deskew);
  read.cascade.NonZero("page_already_deskewed_and_cropped", settings.page_already_deskewed_and_cropped);
  // Must run after ReadSkew, which reads the content switch. Turning by content is a part of
  // deskewing, so it goes off together with it.
  if (!settings.auto_deskew) settings.skew.auto_deskew_content = false;
  // The page's own key has the last word. If it says that the work is done, the host's state is
  // not consulted.
  if (settings.page_already_deskewed_and_cropped) return;
  settings.page_already_deskewed_and_cropped = host.suppress;
  // A page that the host has already straightened is not turned again by its edges. If its content
  // is to be followed, deskewing stays on, since that angle may differ from the one of the edges.
  if (host.deskewed && !settings.skew.auto_deskew_content) settings.auto_deskew = false;
}

void ReadExternalGeometry(SettingsReader& read, ExternalGeometrySettings& external) {
  constexpr std::array<const char*, 4> kCornerWords = {"tl", "tr", "bl", "br"};
  read("CSkewDetect.use_external_page_corners.Bool", external.use_external_page_corners);
  read("CSkewDetect.use_external_tetragon_sides.Bool", external.use_external_tetragon_sides);
  if (external.use_external_page_corners) {
    for (int i = 0; i < Count(kCorners); ++i) {
      Point& corner = external.corners.*kCorners[i];
      // Marks both coordinates before they are read, so that a missing key can be told from a
      // corner that really lies at 0.
      corner = {ExternalGeometrySettings::kNotGiven, ExternalGeometrySettings::kNotGiven};
      read(Format("CSkewDetect.external_page_corner_%s_x.double", kCornerWords[i]), corner.x);
      read(Format("CSkewDetect.external_page_corner_%s_y.double", kCornerWords[i]), corner.y);
    }
  }
  // The sides have no such mark. A coefficient without a key keeps the default of the record.
  if (external.use_external_tetragon_sides) {
    for (const Side side : kSides) {
      read(Format("CSkewDetect.external_%s_a.Double", kSideWords[side]), external.sides[side].a);
      read(Format("CSkewDetect.external_%s_b.Double", kSideWords[side]), external.sides[side].b);
      read(Format("CSkewDetect.external_%s_c.Double", kSideWords[side]), external.sides[side].c);
      read(Format("CSkewDetect.external_%s_c_crop.Double", kSideWords[side]), external.sides[side].c_crop);
    }
  }
}

void ReadSnippet(SettingsReader& read, PageDetectSettings& settings) {
  TextSnippetSettings& snippet = settings.snippet;
  read("CSkewDetect.recognize_text_snippet.Bool", snippet.recognize_text_snippet);
  if (!snippet.recognize_text_snippet) return;
  // ReadExternalGeometry has already run by now, so corners are taken from the store only if its
  // own switch was on. Otherwise they stay at the record's defaults although the use of external
  // corners is now on.
  settings.external.use_external_page_corners = true;
  // This comes after ReadWhatToDo and overrides it: the content switch is on for a snippet even if
  // auto_deskew is off.
  settings.skew.auto_deskew_content = true;
  read("CSkewDetect.text_Snippet_Margin_Min.Int", snippet.text_Snippet_Margin_Min, kBounded);
  read("CSkewDetect.text_Snippet_Margin_Max.Int", snippet.text_Snippet_Margin_Max, kBounded);
  Rect& box = snippet.box;
  read("CSkewDetect.text_snippet_x1.Int", box.left, kBounded);
  read("CSkewDetect.text_snippet_y1.Int", box.top, kBounded);
  read("CSkewDetect.text_snippet_x2.Int", box.right, kBounded);
  read("CSkewDetect.text_snippet_y2.Int", box.bottom, kBounded);
  // The sign is tested before the exchange below, so a negative coordinate is refused on whichever
  // side it was given.
  read.Require(std::min({box.left, box.top, box.right, box.bottom}) >= 0);
  // Two opposite corners may be given in any order: x1 = 300 and x2 = 100 become left 100 and
  // right 300.
  if (box.right < box.left) std::swap(box.left, box.right);
  if (box.bottom < box.top) std::swap(box.top, box.bottom);
}

void ReadQualityChecks(Readers& readers, QualityCheckSettings& quality) {
  readers.call("CSkewDetect.do_blur_check.Bool", quality.do_blur_check);
  readers.call("CSkewDetect.do_illumination_check.Bool", quality.do_illumination_check);
  SettingsReader& read = readers.image;
  // These numbers are read whether or not one of the checks is on, so a refused one fails the load
  // even with both checks off. Edge threshold and steps must be at least 1, while the margin may
  // be 0.
  read("CSkewDetect.Blur_Illum_Step_In_Dist.Int", quality.Blur_Illum_Step_In_Dist, kBounded);
  read("CSkewDetect.Blur_Count_Perc_Threshold.Int", quality.Blur_Count_Perc_Threshold, kBounded);
  read("CSkewDetect.Oversaturation_Count_Perc_Threshold.Int", quality.Oversaturation_Count_Perc_Threshold, kBounded);
  read("CSkewDetect.Undersaturation_Count_Perc_Threshold.Int", quality.Undersaturation_Count_Perc_Threshold, kBounded);
  read("CSkewDetect.Blur_Illum_Blank_Cuttoff.Int", quality.Blur_Illum_Blank_Cuttoff, kBounded);
  read("CSkewDetect.Blur_Illum_Edge_Threshold.Int", quality.Blur_Illum_Edge_Threshold, kPositive);
  read("CSkewDetect.Blur_Illum_Margin.Int", quality.Blur_Illum_Margin, kNotNegative);
  read("CSkewDetect.Blur_Illum_Step_X.Int", quality.Blur_Illum_Step_X, kPositive);
  read("CSkewDetect.Blur_Illum_Step_Y.Int", quality.Blur_Illum_Step_Y, kPositive);
  read("CSkewDetect.Blur_Illum_Jitter_Perc.Int", quality.Blur_Illum_Jitter_Perc, kBounded);
  read("CSkewDetect.Blur_Threshold.Double", quality.Blur_Threshold, kBounded);
  read("CSkewDetect.Oversaturated_Perc_Threshold.Double", quality.Oversaturated_Perc_Threshold, kBounded);
  read("CSkewDetect.Undersaturated_Threshold.Int", quality.Undersaturated_Threshold, kBounded);
}

// Completes lengths that are still 0 from the sensor table. The maker's name only has to be
// present and is not compared, because the rows are chosen by model. The lengths must already be
// freed of negative values, since 0 is the one mark for an unknown length.
void LookUpSensor(const SettingsReader& read, CameraSettings& camera) {
  constexpr size_t kLongestModelName = 31;
  String manufacturer;
  String model;
  int default_row = -1;
  read("CSkewDetect.Device_Manufacturer.String", manufacturer);
  read("CSkewDetect.Device_Model.String", model);
  read("CSkewDetect.sensor_defaults_index.Int", default_row);
  if (manufacturer.empty()) return;
  for (const CameraSensor& sensor : kCameraSensorTable) {
    if (!Contains(sensor.model, std::string_view(model).substr(0, kLongestModelName))) continue;
    // A length given in the store is kept. For an "iPhone 5" with a stored width of 5, the focal
    // length becomes 4.13, the width stays 5 and the height becomes 3.42.
    if (camera.Focal_Length == 0) camera.Focal_Length = sensor.focal_length;
    if (camera.Sensor_Width == 0) camera.Sensor_Width = sensor.width;
    if (camera.Sensor_Height == 0) camera.Sensor_Height = sensor.height;
    // A known model ends the search even if its row has zeros, so the default row is not used to
    // fill those.
    return;
  }
  // Reached only when no model matched. The two sizes are replaced together, so that they describe
  // one sensor, and the focal length stays as it is. Row 0 gives 3.58 by 2.69, and the starting
  // index of -1 means that no row was named.
  if (camera.estimate_pitch_roll_focal_dist && default_row >= 0 && default_row < Count(kCameraSensorTable)) {
    camera.Sensor_Width = kCameraSensorTable[default_row].width;
    camera.Sensor_Height = kCameraSensorTable[default_row].height;
  }
}

void ReadCamera(SettingsReader& read, CameraSettings& camera) {
  read("CSkewDetect.Device_Type.Int", camera.Device_Type);
  // The range has no real lower end because the next line raises anything below the record's
  // default to that default. Only a margin that is too large can be refused.
  read("CSkewDetect.Phone_Camera_Margin.Int", camera.Phone_Camera_Margin, {INT_MIN, kMaxImageSide});
  camera.Phone_Camera_Margin = std::max(camera.Phone_Camera_Margin, CameraSettings().Phone_Camera_Margin);
  read("CSkewDetect.estimate_pitch_roll_focal_dist.Bool", camera.estimate_pitch_roll_focal_dist);
  read("CSkewDetect.Camera_Pitch.Int", camera.Camera_Pitch, kBounded);
  read("CSkewDetect.Camera_Roll.Int", camera.Camera_Roll, kBounded);
  // These three keys end in "Int", but the fields behind them are doubles.
  read("CSkewDetect.Focal_Length.Int", camera.Focal_Length, kBounded);
  read("CSkewDetect.Sensor_Width.Int", camera.Sensor_Width, kBounded);
  read("CSkewDetect.Sensor_Height.Int", camera.Sensor_Height, kBounded);
  // A negative length becomes 0 and thereby unknown. This has to precede the look-up, which tests
  // for exactly 0.
  for (double* length : {&camera.Focal_Length, &camera.Sensor_Width, &camera.Sensor_Height}) {
    *length = std::max(*length, 0.0);
  }
  if (camera.Focal_Length == 0 || camera.Sensor_Width == 0 || camera.Sensor_Height == 0) LookUpSensor(read, camera);
  // The estimate needs both sizes of the sensor but can do without a focal length. A row such as
  // "SCH-I510", which has no sizes, therefore ends with the estimate turned off.
  if (camera.Sensor_Width == 0 || camera.Sensor_Height == 0) camera.estimate_pitch_roll_focal_dist = false;
}

WorkImage ReadWorkImage(const CascadeReader& read, int bits) {
  // An image of one bit is taken as bitonal whatever is stored. For the others use_image decides,
  // and use_binarized_image counts only where use_image is missing: a stored use_image of 0 gives
  // the original even if the other key is 1.
  const std::optional<int> choice = read.Int("use_image");
  if (bits == 1 || choice == 2) return WorkImage::kBitonal;
  if (!choice && read.Int("use_binarized_image").value_or(0) != 0) return WorkImage::kBitonal;
  return choice == 1 ? WorkImage::kEdgeMap : WorkImage::kOriginal;
}

void ReadChannelLimits(const CascadeReader& read, const char* prefix, int bits, BackgroundThresholds& thresholds) {
  constexpr std::array<const char*, 3> kChannelWords = {"blue", "green", "red"};
  for (const int channel : {kBlue, kGreen, kRed}) {
    // A grey image has one pair of keys for all three channels, such as
    // "org_dark_gray_bkg_threshold", so its limits come out equal in blue, green and red.
    const char* word = bits == 8 ? "gray" : kChannelWords[channel];
    read(Format("%sdark_%s_bkg_threshold", prefix, word), thresholds.dark[channel]);
    read(Format("%sbright_%s_bkg_threshold", prefix, word), thresholds.bright[channel]);
  }
}

BackgroundThresholds ReadOriginalThresholds(const CascadeReader& read, int bits) {
  const bool has_levels = bits == 8 || bits == 24;
  BackgroundThresholds thresholds;
  // Without grey levels there is a single threshold, which starts at 0 here. The branch below
  // copies it to both limits of all channels, and no channel keys are read.
  if (!has_levels) thresholds.white = 0;
  read("white_bkg_threshold", thresholds.white);
  if (has_levels) {
    ReadChannelLimits(read, "org_", bits, thresholds);
  } else {
    thresholds.dark.fill(thresholds.white);
    thresholds.bright.fill(thresholds.white);
  }
  // Must follow all the reads, because it makes the limits agree with the final white level and
  // with each other.
  NormaliseBackgroundThresholds(thresholds);
  return thresholds;
}

// The backing of an edge map is always light.
BackgroundThresholds ReadEdgeMapThresholds(const CascadeReader& read, int bits) {
  constexpr uint8_t kLight = BackgroundThresholds::kUndecided + 1;
  BackgroundThresholds thresholds = {.white = kLight, .dark = {kLight, kLight, kLight}};
  read("white_bkg_threshold_diff_image", thresholds.white);
  // The store can move this level up but not below kLight. White is therefore already decided when
  // the thresholds are normalised, so they are not reset there, and each limit below white is
  // raised to it.
  thresholds.white = std::max(thresholds.white, kLight);
  ReadChannelLimits(read, "", bits, thresholds);
  NormaliseBackgroundThresholds(thresholds);
  return thresholds;
}

void ReadBackgroundModel(CascadeReader& read, int bits, WorkImage work_image, BackgroundModelSettings& background) {
  background.original = ReadOriginalThresholds(read, bits);
  // The thresholds of an edge map are read only if it is the image to be searched, so the work
  // image has to be settled before this function runs.
  if (work_image == WorkImage::kEdgeMap) background.diff_image = ReadEdgeMapThresholds(read, bits);
  read("stats_bkg_corner_samples", background.stats_bkg_corner_samples);
  read("max_bkg_gray_diff", background.max_bkg_gray_diff);
  read("min_corner_perc", background.min_corner_perc);
  read("max_corner_sigma1", background.max_corner_sigma1);
  read("max_corner_sigma2", background.max_corner_sigma2);
  read("max_median_diff", background.max_median_diff);
  read("max_sigma_diff", background.max_sigma_diff);
  read("min_bkg_votes", background.min_bkg_votes);
  read("min_bkg_vote_diff", background.min_bkg_vote_diff);
}

// Forms two names from one stem: "step" leads to "step_black_bkg" and "step_white_bkg". The
// cascade then looks for each of them in its face and depth forms, so one backing can be set for
// one face alone.
void ReadPerBacking(CascadeReader& read, const char* stem, PerBacking<int>& values, Range range = kBounded) {
  read(Format("%s_black_bkg", stem), values.black, range);
  read(Format("%s_white_bkg", stem), values.white, range);
}

// The measure "brightness" leads to "prorate_error_sum_thr_bkg_brightness.Bool" and to the same
// name with _min.Int and _max.Int.
void ReadProrating(CascadeReader& read, const char* measure, Prorating& prorating) {
  read(Format("prorate_error_sum_thr_bkg_%s.Bool", measure), prorating.enabled);
  read(Format("prorate_error_sum_thr_bkg_%s_min.Int", measure), prorating.min);
  read(Format("prorate_error_sum_thr_bkg_%s_max.Int", measure), prorating.max);
}

void ReadWindowTest(CascadeReader& read, WindowTestSettings& window) {
  ReadPerBacking(read, "gray_stats_error_sum_thr", window.gray_stats_error_sum_thr);
  ReadPerBacking(read, "color_stats_error_sum_thr", window.color_stats_error_sum_thr);
  ReadProrating(read, "brightness", window.prorate_brightness);
  ReadProrating(read, "variability", window.prorate_variability);
  read("bright_window", window.bright_window);
}

void ReadEdgeScan(Readers& read, EdgeScanSettings& scan) {
  // The step may be 0 or negative, unlike the skips for bitonal images below, which must be at
  // least 1.
  ReadPerBacking(read.cascade, "step", scan.step, kSignedPixelLength);
  read.cascade("large_page_perimeter", scan.large_page_perimeter, kAnyInt);
  read.cascade("medium_page_perimeter", scan.medium_page_perimeter, kAnyInt);
  read.cascade("bw_black_skip", scan.bw_skip.black, kPixelStep);
  read.cascade("bw_white_skip", scan.bw_skip.white, kPixelStep);
  read.cascade("double_bkg_check_variability_thr.Int", scan.double_bkg_check_variability_thr);
  read.cascade("max_edge_jump_mult", scan.max_edge_jump_mult);
  // From here on the keys are not part of the cascade: a form with a face or a depth in its name
  // has no effect on them.
  read.call("CSkewDetect.Local_Bkg_Search.Bool", scan.Local_Bkg_Search);
  read.image.NonZero("CSkewDetect.double_bkg_check", scan.double_bkg_check);
  read.image("CSkewDetect.choose_bkg_check", scan.choose_bkg_check);
  read.image("CSkewDetect.dist_bkg_check", scan.dist_bkg_check, kPixelLength);
  read.image("CSkewDetect.step_bkg_check", scan.step_bkg_check, kPixelStep);
  read.image("CSkewDetect.remove_mid_top_bottom_edges.Bool", scan.remove_mid_top_bottom_edges);
  read.image("CSkewDetect.corner_mask_rad.Int", scan.corner_mask_rad, kBounded);
}

void ReadStreaks(CascadeReader& read, StreakSettings& streaks) {
  read("look_for_streaks", streaks.look_for_streaks);
  read("num_lines_check_streaks", streaks.num_lines_check_streaks, kPositive);
  read("thr_streak_color_edge", streaks.thr_streak_color_edge);
  // The gray threshold follows the colour one until its own key is found. With only the colour key
  // set to 30, both are 30.
  streaks.thr_streak_gray_edge = streaks.thr_streak_color_edge;
  read("thr_streak_gray_edge", streaks.thr_streak_gray_edge);
  read("thr_streak_conf_percent", streaks.thr_streak_conf_percent);
  read("perc_packed_height_for_streak", streaks.perc_packed_height_for_streak);
  read("max_streak_width", streaks.max_streak_width);
}

void ReadSideFit(Readers& read, SideFitSettings& fit) {
  read.cascade("min_page_rect_support", fit.min_page_rect_support);
  read.cascade("page_rect_conf", fit.page_rect_conf);
  read.cascade("min_num_lms_edges", fit.min_num_lms_edges, kPixelStep);
  read.cascade("lms_outside_margin.double", fit.lms_outside_margin);
  read.cascade("lms_tube_width.double", fit.lms_tube_width, kPixelLength);
  ReadPerBacking(read.cascade, "min_num_edge_neighbors", fit.min_num_edge_neighbors);
  read.cascade("Remove_Small_Tabs", fit.Remove_Small_Tabs);
  read.image("CSkewDetect.preserve_page_corners_black.Bool", fit.preserve_page_corners.black);
  read.image("CSkewDetect.preserve_page_corners_white.Bool", fit.preserve_page_corners.white);
}

void ReadShadows(CascadeReader& read, ShadowSettings& shadows) {
  read("Remove_Shadows", shadows.Remove_Shadows);
  // Taken before the loop, which can switch Remove_Shadows on. A rule for one side therefore does
  // not spread to the sides after it.
  const int general = shadows.Remove_Shadows ? 1 : 0;
  for (const Side side : kSides) {
    // A side's own number beats the general switch. With the switch off and only the right side
    // set to 2, the right gets rule 2, the others get 0, and Remove_Shadows ends up on.
    const int rule = read.Int(Format("Remove_Shadows_%s.Int", kSideWords[side])).value_or(general);
    // Numbers other than 0, 1 and 2 are not refused but taken as kAnyChange, which also keeps the
    // cast within those three.
    shadows.sides[side] = rule >= 0 && rule <= 2 ? static_cast<ShadowEnd>(rule) : ShadowEnd::kAnyChange;
    if (rule != 0) shadows.Remove_Shadows = true;
  }
  read("Shadow_Diff", shadows.Shadow_Diff);
  read("Shadow_Step", shadows.Shadow_Step, kPixelStep);
  read("Shadow_Dist", shadows.Shadow_Dist, kSignedPixelLength);
  read("Shadow_Min_Edge_Perc", shadows.Shadow_Min_Edge_Perc);
  read("Shadow_Min_Side_Count", shadows.Shadow_Min_Side_Count);
}

void ReadCropTrust(CascadeReader& read, CropTrustSettings& crop) {
  for (const Side side : kSides) {
    // The general key is read into each side first, and the side's own key then replaces it: 60 in
    // general and 80 for the left give 80 on the left and 60 elsewhere.
    read("min_ok_crop_confidence", crop.min_ok_crop_confidence[side]);
    read(Format("min_ok_crop_confidence_%s", kSideWords[side]), crop.min_ok_crop_confidence[side]);
  }
  read("min_ok_crop_sides", crop.min_ok_crop_sides);
  read("thr_crop_crop", crop.thr_crop_crop, kSignedPixelLength);
  read.NonZero("overscan", crop.overscan);
  read("overscan_angle_thr.double", crop.overscan_angle_thr);
}

void ReadFiller(Readers& read, FillerSettings& filler) {
  read.cascade("correct_left", filler.correct.left, kSignedPixelLength);
  // The keys speak of a width and a height, but their values are kept as right and bottom of the
  // record. All four may be negative.
  read.cascade("correct_width", filler.correct.right, kSignedPixelLength);
  read.cascade("correct_top", filler.correct.top, kSignedPixelLength);
  read.cascade("correct_height", filler.correct.bottom, kSignedPixelLength);
  read.cascade("filler_variability", filler.filler_variability);
  read.call("CSkewDetect.keep_filler_if_no_crop.Bool", filler.keep_filler_if_no_crop);
}

// The trust switches describe the sheet, so both faces take them from the front's keys.
void ReadDuplex(CascadeReader& read, const CascadeReader& read_front, DuplexSettings& duplex) {
  // Any number but 0 turns these four switches on, whereas the call operator of the cascade takes
  // only 1 for a bool.
  read.NonZero("reconcile_angles", duplex.reconcile_angles);
  read.NonZero("reconcile_crop", duplex.reconcile_crop);
  read_front.NonZero("trust_front_side", duplex.trust_front_side);
  read_front.NonZero("trust_back_side", duplex.trust_back_side);
  read("max_side_angle_diff.double", duplex.max_side_angle_diff);
  read("conf_low", duplex.conf_low);
  read("min_perc_angle_conf_diff", duplex.min_perc_angle_conf_diff);
  read("thr_lms_crop", duplex.thr_lms_crop);
  read("dx", duplex.dx, kSignedPixelLength);
  read("dy", duplex.dy, kSignedPixelLength);
}

void ReadInert(CascadeReader& read, InertPageSettings& inert) {
  read("shear_angle.double", inert.shear_angle);
  read("max_side_height_diff", inert.max_side_height_diff, kAnyInt);
  read("max_side_width_diff", inert.max_side_width_diff, kAnyInt);
  read("fit_to_page", inert.fit_to_page, kAnyInt);
  read("fit_to_page_x_margin.double", inert.fit_to_page_x_margin);
  read("fit_to_page_y_margin.double", inert.fit_to_page_y_margin);
  read("penalty_off_width.double", inert.penalty_off_width);
  read("penalty_below_bot.double", inert.penalty_below_bot);
  read("penalty_above_top.double", inert.penalty_above_top);
  read("penalty_below_bot.double", inert.penalty_extra);
  read("Dump_Edge_Images", inert.Dump_Edge_Images, kAnyInt);
}

// The limits come from the common bag and so do not depend on the face or on the module call.
void ReadResolutionLimits(const SettingsReader& read, YelmResolutionLimits& limits) {
  read("CSkewDetect.min_valid_dpi", limits.lowest_dpi);
  read("CSkewDetect.max_valid_dpi", limits.highest_dpi);
  read("CSkewDetect.default_dpi", limits.default_dpi);
  read("CSkewDetect.stop_on_invalid_dpi", limits.enforce);
}

void ReadEdgeSearch(Readers& read, int bits, PageDetectSettings& settings) {
  for (const Side side : kSides) {
    // The word "offsets." is a part of the name, so the plain form for the left side is
    // "CSkewDetect.offsets.left".
    read.cascade(Format("offsets.%s", kSideWords[side]), settings.offsets[side], kPixelLength);
  }
  // Has to come before ReadBackgroundModel, which reads the thresholds of the edge map only if
  // that is the work image chosen here.
  settings.use_image = ReadWorkImage(read.cascade, bits);
  read.cascade("page_detect_contrast_thr", settings.page_detect_contrast_thr);
  ReadBackgroundModel(read.cascade, bits, settings.use_image, settings.background);
  ReadWindowTest(read.cascade, settings.window);
  ReadEdgeScan(read, settings.scan);
  ReadStreaks(read.cascade, settings.streaks);
  ReadSideFit(read, settings.fit);
  ReadShadows(read.cascade, settings.shadows);
}

}  // namespace

HostPageDetectionState GetHostPageDetectionState(const AttributeStore& store, Bag bag) {
  if (!store.IsNonZero(bag, "SystemConfig.WZTHardwareAvailable")) return {};
  // With the mode for very long documents on, detection is suppressed without asking what the host
  // has completed.
  if (store.IsNonZero(bag, "Zrvscsi.DocSetup.VeryLongDoc.Enable")) return {.suppress = true};
  // A step counts as done only if it was both asked for and reported complete, so a completion
  // flag alone has no effect.
  const bool deskewed = store.IsNonZero(bag, "auto_deskew") && store.IsNonZero(bag, "ZrvScsi.Deskew.Complete");
  const bool cropped = store.IsNonZero(bag, "auto_crop") && store.IsNonZero(bag, "ZrvScsi.AutoCrop.Complete");
  // Deskewing and cropping together leave nothing to do and suppress detection. Deskewing alone is
  // reported as such, and cropping alone counts for nothing, so detection then runs in full.
  return {.deskewed = deskewed && !cropped, .suppress = deskewed && cropped};
}

namespace CSkwDet {

Result<PageDetectSettings> YRM_LoadSettings(AttributeStore& store, Face face, int bits, Progress* progress, Bag bag) {
  const Bag image_bag = GetImageBag(face);
  Readers read{{store, bag}, {store, image_bag}, CascadeReader({store, image_bag, face, bits})};
  // Starts from the defaults of the record itself. The profiles of SetDefaultPageDetectSettings
  // are not applied here.
  PageDetectSettings settings;
  settings.progress = progress;
  ReadResolutionLimits({store, Bag::kCommon}, settings.resolution);
  ReadSkew(read, settings.skew);
  settings.skew.host_rotation_angle = TakeHostRotation(store, bag, image_bag);
  // Needs the result of ReadSkew, and ReadSnippet below may override what is settled here about
  // deskewing by content.
  ReadWhatToDo(read, GetHostPageDetectionState(store, store.image_bag()), settings);
  ReadDocumentSize(read.call, settings.document);
  ReadScaling(read, settings.scaling);
  // Has to come before ReadRectification, which asks whether a cheque's outline is searched for.
  ReadChequeMode(read, store, bag, settings.cheque);
  ReadTone(read.image, settings.tone);
  ReadRectification(read, settings.cheque, settings.rectify);
  ReadExternalGeometry(read.image, settings.external);
  ReadSnippet(read.call, settings);
  ReadQualityChecks(read, settings.quality);
  ReadCamera(read.call, settings.camera);
  ReadEdgeSearch(read, bits, settings);
  ReadCropTrust(read.cascade, settings.crop);
  ReadFiller(read, settings.filler);
  // The reader for the front's keys is a temporary, and its status is not asked for. That loses
  // nothing, as ReadDuplex uses it only through NonZero, which has no range and cannot refuse a
  // number.
  ReadDuplex(read.cascade, CascadeReader({store, image_bag, Face::kFront, bits}), settings.duplex);
  ReadInert(read.cascade, settings.inert);
  // Each reader remembers its own refusals, so all three are asked, and only after everything was
  // read. The keys that TakeHostRotation and ReadChequeMode changed stay changed when the load
  // fails here.
  YELM_TRY(read.cascade.status());
  YELM_TRY(read.image.status());
  return read.call.Finish(settings);
}

PageDetectDeltaSettings YRM_LoadDeltaSettings(const AttributeStore& store, Bag bag, int bits) {
  // The back's keys are looked up whatever the caller is working on. The bag, however, is the
  // caller's choice, so it has to be the one that holds these keys.
  CascadeReader read({store, bag, Face::kBack, bits});
  PageDetectDeltaSettings delta;
  read("bright_window_delta", delta.bright_window);
  read("max_bkg_gray_diff_delta", delta.max_bkg_gray_diff);
  read("max_median_diff_delta", delta.max_median_diff, kAnyInt);
  read("max_sigma_diff_delta", delta.max_sigma_diff, kAnyInt);
  read("thr_streak_color_edge_delta", delta.thr_streak_color_edge, kAnyInt);
  // As with the thresholds themselves, the gray delta follows the colour one until its own key is
  // found.
  delta.thr_streak_gray_edge = delta.thr_streak_color_edge;
  read("thr_streak_gray_edge_delta", delta.thr_streak_gray_edge, kAnyInt);
  ReadPerBacking(read, "min_num_edge_neighbors_delta", delta.min_num_edge_neighbors, kAnyInt);
  ReadPerBacking(read, "gray_stats_error_sum_thr_delta", delta.gray_stats_error_sum_thr, kAnyInt);
  ReadPerBacking(read, "color_stats_error_sum_thr_delta", delta.color_stats_error_sum_thr, kAnyInt);
  // The reader's status is not passed on: a refused number leaves its delta at the default, and
  // the caller gets usable settings in any case.
  return delta;
}

// Continues from the counts kept in the common bag. Where none are stored, both start at 0.
Progress LoadProgress(const AttributeStore& store) {
  SettingsReader read{store, Bag::kCommon};
  int done = 0;
  int total = 0;
  read("CSkwDet.ProgressCount.Int", done, kNotNegative);
  read("CSkwDet.ProgressMaxCount.Int", total, kNotNegative);
  return {store.hooks(), done, total};
}

}  // namespace CSkwDet
}  // namespace yelm
