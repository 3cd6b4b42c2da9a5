/*
 * Turns operations tokens into settings by means of a table of rules. ApplyTokens writes the
 * defaults and then walks kTokenRules in the order of the table, not of the string, handing each
 * action the text behind the last occurrence of its token. The actions write to the store and to
 * the call options, and some later rules depend on those options, so the device type and preview
 * rules have to stay near the top. That text runs to the end of the operations string, so an
 * action has to find the end of its own value.
 */
#include "frame/operations/tokens.h"

#include <array>

#include "frame/operations/external_inputs.h"
#include "frame/operations/token_scanners.h"
#include "frame/report/barcode_names.h"
#include "frame/report/report_formats.h"
#include "records/barcodes.h"
#include "records/output_format.h"

namespace yelm {
namespace {

using Keys = std::array<std::string_view, 4>;

struct Preset {
  std::string_view key;
  int value;
};

// Written at the start of ApplyTokens, whatever the store held for these keys before.
constexpr Preset kDefaults[] = {{"CSkewDetect.Device_Type.Int", 0},
                                {"CSkwDet.PageDetection.Bool", 1},
                                {"CSkewDetect.do_preview.Bool", 0},
                                {"auto_crop", 0},
                                {"auto_deskew", 0},
                                {"auto_deskew_edges", 0},
                                {"auto_deskew_content", 0}};

// Written by the first rule, so later tokens can still change parts of it: _DoHealthAnalysis_
// switches CHealth.Enable back on.
constexpr Preset kCameraPreset[] = {
    {"CHealth.Enable", 0},
    {"CSkewDetect.do_rectangularization_detection.Bool", 1},
    {"CSkewDetect.do_rectangularization.Bool", 1},
    {"CSkewDetect.try_parabolic_fit.Bool", 1},
    {"CSkewDetect.Local_Bkg_Search.Bool", 1},
    {"CSkewDetect.double_bkg_check", 1},
    {"CSkewDetect.choose_bkg_check", 1},
    {"CSkewDetect.dist_bkg_check", 32},
    {"CSkewDetect.keep_filler_if_no_crop.Bool", 0},
    {"CSkewDetect.color_stats_error_sum_thr_black_bkg", 36},
    {"CSkewDetect.color_stats_error_sum_thr_white_bkg", 18},
    {"CSkewDetect.step_white_bkg", 8},
    {"CSkewDetect.step_black_bkg", 16},
    {"CSkewDetect.min_num_edge_neighbors_black_bkg", 2},
    {"CSkewDetect.preserve_page_corners_black.Bool", 1},
    {"CSkewDetect.correct_top", 0},
    {"CSkewDetect.correct_left", 0},
    {"CSkewDetect.correct_width", 0},
    {"CSkewDetect.correct_height", 0},
    {"CSkewDetect.look_for_streaks", 0},
    {"CSkewDetect.offsets.left", 0},
    {"CSkewDetect.offsets.right", 0},
    {"CSkewDetect.offsets.top", 0},
    {"CSkewDetect.offsets.bottom", 0},
    {"CSkewDetect.min_ok_skew_confidence", -1},
    {"CSkewDetect.min_ok_crop_confidence", -1},
    {"CSkewDetect.min_ok_crop_confidence_top", -1},
    {"CSkewDetect.min_ok_crop_confidence_bottom", -1},
    {"CSkewDetect.min_ok_crop_confidence_left", -1},
    {"CSkewDetect.min_ok_crop_confidence_right", -1},
    {"CSkewDetect.correct_illumination.Bool", 1},
    {"CSkewDetect.Remove_Shadows", 1},
    {"CSkewDetect.Shadow_Dist", 100},
    {"CSkewDetect.Shadow_Step", 3},
    {"EdgeCleanup.enable", 1},
    {"intelligent_contrast_enabled", 1},
    {"intelligent_brightness_enabled", 1},
    {"CBinarize.Do_Adv_Clarity.Bool", 1},
    {"CBinarize.Contrast_Slider_Pos.Int", 2},
    {"CBinarize.Cleanup_Slider_Pos.Int", 2},
    {"CSkewDetect.estimate_dpi.Bool", 1},
    {"CSkewDetect.thr_crop_crop", 3},
};

// Takes back parts of the camera preset. The tokens for rectangularization and illumination
// correction have later rules and can switch these on again, but the scaling tokens do not apply
// in a preview.
constexpr Preset kPreviewPreset[] = {{"CSkewDetect.do_preview.Bool", 1},
                                     {"CSkewDetect.do_rectangularization.Bool", 0},
                                     {"CSkewDetect.correct_illumination.Bool", 0},
                                     {"CSkewDetect.do_scale_to_dpi.Bool", 0}};

// Written by the last rule in the table, so its zeros win over what other tokens have asked for,
// such as _DoIlluminationCorrection_.
constexpr Preset kSnippetPreset[] = {{"CSkewDetect.recognize_text_snippet.Bool", 1},
                                     {"CFindText.Enable", 1},
                                     {"CRecText.Enable", 1},
                                     {"CFindText.FindMPLines", 1},
                                     {"CRecText.DoRecognitionMP.Bool", 1},
                                     {"Advanced_Threshold_Dot_Matrix_Image_Enable", 0},
                                     {"CSkewDetect.correct_illumination.Bool", 0}};

// What an action can reach. The store and the options are references, so changes through a const
// Parse still get to the caller of ApplyTokens.
struct Parse {
  std::string_view operations;
  AttributeStore& store;
  CallOptions& options;

  void Set(std::string_view key, int value) const { store.SetIntAttribute(Bag::kCommon, key, value); }
  void Set(std::span<const Preset> presets) const {
    for (const Preset& preset : presets) Set(preset.key, preset.value);
  }
};

// What a token does with the text that follows it.
using Action = Status (*)(const Parse& parse, std::string_view value, const Keys& keys);

// When a rule counts. One that does not apply is passed over without an error, and its value is
// not checked.
enum class When { kAlways, kCamera, kOutsidePreview, kWithBackgroundFill };

// What the keys mean is up to the action; places that are not used stay empty.
struct TokenRule {
  std::string_view token;
  Action action;
  Keys keys = {};
  When when = When::kAlways;
};

Status SwitchOn(const Parse& parse, std::string_view /*value*/, const Keys& keys) {
  for (const std::string_view key : keys) {
    // Most rules fill fewer than four places, and an empty one must not be stored as a key.
    if (!key.empty()) parse.Set(key, 1);
  }
  return kOk;
}

// Uses the first key only, and sets it for both faces even on a page without a back.
Status SwitchOnInImageBags(const Parse& parse, std::string_view /*value*/, const Keys& keys) {
  for (const Face face : kFaces) parse.store.SetIntAttribute(GetImageBag(face), keys[0], 1);
  return kOk;
}

// The first key takes the number, and the others are switched on.
Status TakePositiveInt(const Parse& parse, std::string_view value, const Keys& keys) {
  if (LeadingInt(value) <= 0) return kBadOperation;
  // This sets every key to 1, the first one too, so the number has to be written after it. For
  // _DoScaleImageToDPI_200 the resolution is 1 for a moment and then 200, and scaling stays on.
  YELM_TRY(SwitchOn(parse, value, keys));
  parse.Set(keys[0], LeadingInt(value));
  return kOk;
}

// Leaves the key alone when the number is not positive, and reports no error. TakePositiveDouble
// is the strict form.
Status TakeDoubleIfPositive(const Parse& parse, std::string_view value, const Keys& keys) {
  if (LeadingDouble(value) > 0) parse.store.SetDoubleAttribute(Bag::kCommon, keys[0], LeadingDouble(value));
  return kOk;
}

Status TakePositiveDouble(const Parse& parse, std::string_view value, const Keys& keys) {
  return LeadingDouble(value) > 0 ? TakeDoubleIfPositive(parse, value, keys) : kBadOperation;
}

Status TakeDeviceName(const Parse& parse, std::string_view value, const Keys& keys) {
  const std::string_view name = DeviceName(value);
  // A name with nothing but separators stores nothing and is not an error.
  if (!name.empty()) parse.store.SetStringAttribute(Bag::kCommon, keys[0], name);
  return kOk;
}

Status TakeDeviceType(const Parse& parse, std::string_view value, const Keys& keys) {
  if (!IsNumberToken(value)) return kBadOperation;
  parse.Set(keys[0], LeadingInt(value));
  // The camera rules and TakePreview read this, so the rule for this token has to come before
  // theirs.
  parse.options.camera = LeadingInt(value) == kCameraDevice;
  if (parse.options.camera) parse.Set(kCameraPreset);
  return kOk;
}

Status TakeReportFormat(const Parse& parse, std::string_view value, const Keys& keys) {
  const auto* format =
      std::ranges::find_if(kReportFormats, [&](std::string_view name) { return Contains(value, name); });
  // Takes the first name in kReportFormats that occurs behind the token. When none does, an empty
  // text is stored and the call goes on.
  parse.store.SetStringAttribute(Bag::kCommon, keys[0], format != std::end(kReportFormats) ? *format : "");
  return kOk;
}

Status TakePreview(const Parse& parse, std::string_view value, const Keys& /*keys*/) {
  enum { kOutline = 1, kBlurCheck = 2, kIlluminationCheck = 4, kEverything = 255 };
  // The number is a sum of flags, and no number asks for everything. "_DoPreview_3" gives the
  // outline and the blur check, but not the illumination check.
  const int wanted = !value.empty() && IsDigit(value.front()) ? LeadingInt(value) : kEverything;
  parse.options.preview = true;
  parse.options.preview_outline = (wanted & kOutline) != 0;
  parse.Set(kPreviewPreset);
  // The two checks are for camera images only, as is switching off the edge cleanup that the
  // camera preset has switched on.
  if (!parse.options.camera) return kOk;
  if ((wanted & kBlurCheck) != 0) parse.Set("CSkewDetect.do_blur_check.Bool", 1);
  if ((wanted & kIlluminationCheck) != 0) parse.Set("CSkewDetect.do_illumination_check.Bool", 1);
  parse.Set("EdgeCleanup.enable", 0);
  return kOk;
}

Status TakeBarcodeTypes(const Parse& parse, std::string_view value, const Keys& keys) {
  constexpr int kMaxListLength = 100;
  parse.Set(keys[0], 1);
  // The list ends at the next underscore, which keeps the commas and numbers of later tokens out
  // of it.
  value = value.substr(0, value.find('_'));
  for (int count = 0; count < kMaxListLength; ++count) {
    const std::string_view key = SymbologyEnableKey(LeadingInt(value));
    // A number without a symbology refuses the token, though the types before it are already
    // switched on.
    if (key.empty()) return kBadOperation;
    parse.Set(key, 1);
    // A comma at the end of the list is accepted. Entries after the hundredth are ignored.
    if (!SkipPastComma(value) || value.empty()) break;
  }
  return kOk;
}

// One key for each bit, from the lowest.
Status TakeBitSet(const Parse& parse, std::string_view value, const Keys& keys) {
  if (!IsNumberToken(value)) return kBadOperation;
  for (int bit = 0; bit < Count(keys); ++bit) {
    // For _BarcodeSearchDirection_ 5 has bits 0 and 2 set, which switches on the keys for 0 and 90
    // degrees. A bit that is not set leaves its key as it was, and bits beyond the four keys are
    // ignored.
    if ((LeadingInt(value) >> bit & 1) != 0) parse.Set(keys[bit], 1);
  }
  return kOk;
}

Status TakeBarcodeLimit(const Parse& parse, std::string_view value, const Keys& keys) {
  // A number above kMaxBarcodes is lowered to it, not refused. The value is stored before the
  // check, so after a refusal the key still holds it.
  parse.Set(keys[0], std::min(LeadingInt(value), kMaxBarcodes));
  return LeadingInt(value) > 0 ? kOk : kBadOperation;
}

// Used for the unit of the document size: 0 has the sizes converted from centimetres later, 1
// leaves them as given.
Status TakeZeroOrOne(const Parse& parse, std::string_view value, const Keys& keys) {
  parse.Set(keys[0], LeadingInt(value));
  return Span{0, 1}.Contains(LeadingInt(value)) ? kOk : kBadOperation;
}

// 0 to 3 are fixed quarter turns; 4 to 7 are added to what auto-orientation finds.
Status TakeRotation(const Parse& parse, std::string_view value, const Keys& keys) {
  if (!IsNumberToken(value)) return kBadOperation;
  const int code = LeadingInt(value);
  // IsNumberToken lets no minus sign through, so only the upper end is checked. A code that is too
  // high has a status of its own, unlike text that is not a number.
  if (code > 7) return kInvalidParameter;
  parse.Set(keys[0], 1);
  if (code >= 4) {
    parse.Set("DetectOrientation.Enable", 1);
    // Code 6 switches orientation detection on and adds 2 quarter turns to its result.
    parse.Set("DetectOrientation.AdditionalRotation", code - 4);
    return kOk;
  }
  parse.Set("DetectOrientation.Found.Front", code);
  // The back gets the inverse turn of the front. This relies on `duplex` being settled before the
  // tokens are applied.
  if (parse.options.duplex) parse.Set("DetectOrientation.Found.back", static_cast<int>(Inverse(TurnOf(code))));
  return kOk;
}

Status TakeSharpening(const Parse& parse, std::string_view value, const Keys& keys) {
  const int strength = LeadingInt(value);
  if (strength < 1 || strength > 3) return kBadOperation;
  // Integer division turns the strengths 1, 2 and 3 into the slider positions 4, 2 and 1.
  parse.Set("CSharpen.Slider_Pos.Int", 4 / strength);
  return SwitchOn(parse, value, keys);
}

Status TakeSpeckleSize(const Parse& parse, std::string_view value, const Keys& keys) {
  // One number gives both sides of the speckle: the height here and the width, as the first key,
  // in TakePositiveInt. That call also refuses a number that is not positive.
  parse.Set("Despeckle.speckle_height", LeadingInt(value));
  return TakePositiveInt(parse, value, keys);
}

Status TakeFields(const Parse& parse, std::string_view value, const Keys& /*keys*/) {
  return StoreExtractedFields(parse.store, value);
}

Status TakeSnippet(const Parse& parse, std::string_view value, const Keys& keys) {
  int edges[4];
  // All four numbers have to be there before any is stored. They go to the keys in the order of
  // the rule: x1, y1, x2, y2.
  if (!ScanNumberList(value, edges)) return kBadOperation;
  for (int i = 0; i < Count(edges); ++i) parse.Set(keys[i], edges[i]);
  parse.Set(kSnippetPreset);
  return kOk;
}

// The grey and background fill tokens are named because they are also searched for outside their
// own rules, by ChooseBitonal and Applies.
constexpr std::string_view kGrayToken = "_DoGrayOutput_";
constexpr std::string_view kBinarizeToken = "_DoBinarization_";
constexpr std::string_view kEnhancedToken = "_DoEnhancedBinarization_";
constexpr std::string_view kBackgroundFillToken = "_DoScannerBkgFill_";

// Between grey and bitonal output, the one asked for last wins.
Status ChooseGray(const Parse& parse, std::string_view /*value*/, const Keys& /*keys*/) {
  // Stored without looking for a bitonal token, because the bitonal rules come later in the table
  // and settle which one wins.
  parse.Set(kOutputColorFormatKey, static_cast<int>(ColorFormat::kGray));
  return kOk;
}

Status ChooseBitonal(const Parse& parse, std::string_view value, const Keys& keys) {
  const std::optional<std::string_view> after_gray = FindLastToken(parse.operations, kGrayToken);
  // Both texts run to the end of the string, so the shorter one belongs to the later token. In
  // "_DoBinarization__DoGrayOutput_" 14 characters follow the first token and none the second, so
  // grey stays. Enhanced binarization is then not switched on either.
  if (after_gray && after_gray->size() < value.size()) return kOk;
  parse.Set(kOutputColorFormatKey, static_cast<int>(ColorFormat::kBitonal));
  return SwitchOn(parse, value, keys);
}

// Shared by the three scaling rules; any of them switches scaling on.
constexpr std::string_view kScaleKey = "CSkewDetect.do_scale_to_dpi.Bool";

// Where two rules write one key, the later one wins.
// clang-format off
constexpr TokenRule kTokenRules[] = {
    {"_DeviceType_", TakeDeviceType, {"CSkewDetect.Device_Type.Int"}},
    {"_MetadataFormat_", TakeReportFormat, {kReportFormatKey}},
    {"_DeviceMake_", TakeDeviceName, {"CSkewDetect.Device_Manufacturer.String"}, When::kCamera},
    {"_DeviceModel_", TakeDeviceName, {"CSkewDetect.Device_Model.String"}, When::kCamera},
    {"_CameraFocalLength_", TakeDoubleIfPositive, {"CSkewDetect.Focal_Length"}, When::kCamera},
    {"_CameraPitch_", TakeDoubleIfPositive, {"CSkewDetect.Camera_Pitch"}, When::kCamera},
    {"_CameraRoll_", TakeDoubleIfPositive, {"CSkewDetect.Camera_Roll"}, When::kCamera},
    {"_CameraSensorWidth_", TakeDoubleIfPositive, {"CSkewDetect.Sensor_Width"}, When::kCamera},
    {"_CameraSensorHeight_", TakeDoubleIfPositive, {"CSkewDetect.Sensor_Height"}, When::kCamera},
    {"_ProcessCheckFront_", SwitchOn, {"CSkewDetect.process_check_front.Bool"}},
    {"_ProcessCheckBack_", SwitchOn, {"CSkewDetect.process_check_back.Bool"}},
    {"_DoPreview_", TakePreview},
    {"_DoCropCorrection_", SwitchOn, {"auto_crop"}},
    {"_DoSkewCorrectionPage_", SwitchOn, {"auto_deskew", "auto_deskew_edges"}},
    {"_DoSkewCorrectionAlt_", SwitchOn, {"auto_deskew", "auto_deskew_content"}},
    {"_DoNoPageDetection_", SwitchOnInImageBags, {"CSkewDetect.page_already_deskewed_and_cropped"}},
    {"_DoScaleAfterPageDetection_", TakePositiveInt,
     {"CSkewDetect.scale_down_factor.Int", "CSkewDetect.scale_image_down.Bool"}},
    {"_DoAbortIfPageReject_", SwitchOn, {"CSkewDetect.abort_if_page_reject.Bool"}},
    {"_DoBarcodeDetection_", TakeBarcodeTypes, {"CBarcode.Enable"}},
    {"_BarcodeSearchDirection_", TakeBitSet,
     {"CBarcode.Search_0_Degrees.Bool", "CBarcode.Search_180_Degrees.Bool", "CBarcode.Search_90_Degrees.Bool",
      "CBarcode.Search_270_Degrees.Bool"}},
    {"_BarcodeMaxPerImage_", TakeBarcodeLimit, {"CBarcode.BarPerPageMax.Int"}},
    {"_DoHealthAnalysis_", SwitchOn, {"CHealth.Enable"}},
    {"_DoRectangularizationDetection_", SwitchOn, {"CSkewDetect.do_rectangularization_detection.Bool"}},
    {"_DoBlurAndIlluminationCheck_", SwitchOn,
     {"CSkewDetect.do_blur_check.Bool", "CSkewDetect.do_illumination_check.Bool"}, When::kOutsidePreview},
    {"_DoRectangularization_", SwitchOn,
     {"CSkewDetect.do_rectangularization_detection.Bool", "CSkewDetect.do_rectangularization.Bool"}},
    {"_MetadataCoordinatesInOrgImage_", SwitchOn, {"Report_Metadata_In_Org_Coord.Bool"}},
    {"_DoIlluminationCorrection_", SwitchOn, {"CSkewDetect.correct_illumination.Bool"}},
    {"_DoColorDetection_", SwitchOn, {"ColorDetect.Enable"}},
    {"_DoColorDropOut_", SwitchOn, {"CColrDrp.Enable"}},
    {kGrayToken, ChooseGray},
    {kBinarizeToken, ChooseBitonal},
    {kEnhancedToken, ChooseBitonal, {"CBinarize.Enhance_Binarization.Int"}},
    {"_DoEdgeCleanup_", SwitchOn, {"EdgeCleanup.enable"}},
    {"_DoBlankPageDetection_", SwitchOn, {"WZT.Blank.Page.Deletion.Enable"}},
    {kBackgroundFillToken, SwitchOnInImageBags, {"CSBkgFil.Enable"}},
    {"_DoContourCleaning_", SwitchOnInImageBags, {"CSBkgDet.Do_Contour.Bool"}, When::kWithBackgroundFill},
    {"_DoHoleFill_", SwitchOn, {"WZT.Fill.Holes.Enable"}},
    {"_DocDimUnit_", TakeZeroOrOne, {"CSkewDetect.document_dim_unit.Int"}},
    {"_DocDimSmall_", TakePositiveDouble, {"CSkewDetect.document_smaller_dim.double"}},
    {"_DocDimLarge_", TakePositiveDouble, {"CSkewDetect.document_larger_dim.double"}},
    {"_Do90DegreeRotation_", TakeRotation, {"CRotate.Enable"}},
    {"_DoBackgroundSmoothing_", SwitchOn, {"Color.BackgroundBleach.Enable"}},
    {"_DoZoneMasking_", SwitchOn, {"CZoneExtract.Enable"}},
    {"_ExtractedFields_", TakeFields},
    {"_DoFindGraphicLines_", SwitchOn, {"CFindLines.Enable"}},
    {"_DoRemoveGraphicLines_", SwitchOn, {"CFindLines.Enable", "CFindLines.RemoveLines.Bool"}},
    {"_DoFindTextMP_", SwitchOn, {"CFindText.Enable", "CFindText.FindMPLines"}},
    {"_DoRecognizeTextMP_", SwitchOn,
     {"CFindText.Enable", "CRecText.Enable", "CFindText.FindMPLines", "CRecText.DoRecognitionMP.Bool"}},
    {"_DoFindTextHP_", SwitchOn, {"CDetectMpHp.Enable", "CFindText.FindHPLines"}},
    {"_DoRecognizeTextHP_", SwitchOn, {"CDetectMpHp.Enable", "CFindText.FindHPLines", "CRecText.DoRecognitionHP.Bool"}},
    {"_DoFindTextMICR_", SwitchOn, {"CFindText.FindMICRLine"}},
    {"_DoRecognizeTextMICR_", SwitchOn, {"CRecText.DoRecognitionMICR.Bool"}},
    {"_DoSharpen_", TakeSharpening, {"CSharpen.Enable"}},
    {"_DoDespeck_", TakeSpeckleSize, {"Despeckle.speckle_width", "Despeckle_enable_despeckle"}},
    {"_DoScaleCGImageToDPI_", TakePositiveInt, {"CSkewDetect.scaled_cg_image_dpi.Int", kScaleKey}, When::kOutsidePreview},
    {"_DoScaleBWImageToDPI_", TakePositiveInt, {"CSkewDetect.scaled_bw_image_dpi.Int", kScaleKey}, When::kOutsidePreview},
    {"_FinalImageDPI_", TakePositiveInt, {"CFinalImg.final_image_dpi.Int"}, When::kOutsidePreview},
    {"_FinalImageSmallerPixelDim_", TakePositiveInt, {"CFinalImg.final_image_smaller_pixel_dim.Int"},
     When::kOutsidePreview},
    {"_FinalImageLargerPixelDim_", TakePositiveInt, {"CFinalImg.final_image_larger_pixel_dim.Int"},
     When::kOutsidePreview},
    {"_DoScaleImageToDPI_", TakePositiveInt, {"CSkewDetect.scaled_image_dpi.Int", kScaleKey}, When::kOutsidePreview},
    {"_DoMergeFrontBack_", SwitchOn, {"Merge.Sides"}},
    {"_RecognizeTextSnippet_", TakeSnippet,
     {"CSkewDetect.text_snippet_x1.Int", "CSkewDetect.text_snippet_y1.Int", "CSkewDetect.text_snippet_x2.Int",
      "CSkewDetect.text_snippet_y2.Int"}},
};
// clang-format on

bool Applies(When when, const Parse& parse) {
  // Camera and preview are read from options that earlier rules have set, so a rule with such a
  // condition has to stand below _DeviceType_ or _DoPreview_. The background fill is looked up in
  // the whole string and does not depend on the order.
  switch (when) {
    case When::kCamera:
      return parse.options.camera;
    case When::kOutsidePreview:
      return !parse.options.preview;
    case When::kWithBackgroundFill:
      return Contains(parse.operations, kBackgroundFillToken);
    default:
      return true;
  }
}

}  // namespace

Status ApplyTokens(std::string_view operations, AttributeStore& store, CallOptions& options, String& refused) {
  const Parse parse{operations, store, options};
  // Has to come before the rules, or it would undo what the tokens ask for.
  parse.Set(kDefaults);
  for (const TokenRule& rule : kTokenRules) {
    // When a token is repeated, its last occurrence counts and the earlier ones are not looked at.
    const std::optional<std::string_view> value = FindLastToken(operations, rule.token);
    if (!value || !Applies(rule.when, parse)) continue;
    const Status status = rule.action(parse, *value, rule.keys);
    // The first failure ends the walk. What earlier rules have stored stays in the store, and only
    // the token is named, not its value.
    if (!status.ok()) {
      refused = rule.token;
      return status;
    }
  }
  return kOk;
}

std::string_view DeviceName(std::string_view text) {
  constexpr size_t kMaxNameLength = 63;
  constexpr std::string_view kSeparators = " \t\r\n,";
  // Ends at the next underscore or after 63 characters, and blanks in front count towards those. "
  // Phone 7,_DoPreview_" is cut to " Phone 7," and then trimmed to "Phone 7"; separators inside
  // the name stay.
  const std::string_view name = text.substr(0, std::min(text.find('_'), kMaxNameLength));
  const size_t first = name.find_first_not_of(kSeparators);
  if (first == std::string_view::npos) return {};
  return name.substr(first, name.find_last_not_of(kSeparators) + 1 - first);
}

// Whether a word, put between underscores, is exactly a known token: "DoPreview" is one. New rules
// in the table are found without further work, but a token that is handled outside the table has
// to be added to one of the two lists below.
bool SpellsTokenName(std::string_view word) {
  const String token = "_" + String(word) + "_";
  const auto is_among = [&](const auto&... pairs) { return ((pairs.front == token || pairs.back == token) || ...); };
  const auto is_one_of = [&](const auto&... known) { return ((known == token) || ...); };
  return std::ranges::any_of(kTokenRules, is_one_of, &TokenRule::token) ||
         is_among(kLoadImageTokens, kSaveImageTokens, kExternalBarcodeTokens, kExternalTextLinesTokens,
                  kExternalCornersTokens, kExternalSidesTokens) ||
         is_one_of(kTokenFileToken, kSettingsFileToken, kInlineSettingToken, kSettingToken, kProcessIdToken);
}

}  // namespace yelm
