/*
 * Fills the attribute store for one page call from the operations string and the image records.
 * ParseOperationsString works on its own copy of the string and leads it through a fixed order of
 * steps. The results the caller already has are cut out first, then the images are read, token
 * files are spliced in, and tokens and after them settings are applied. Values that depend on
 * several settings are derived once the settings are complete. The pixels move into the store
 * last, after the checks on them have passed. A step that fails ends the call and puts into
 * `refused` what it could not take.
 */
#include "frame/operations/operations_string.h"

#include <cstdlib>

#include "core/arithmetic.h"
#include "frame/operations/external_inputs.h"
#include "frame/operations/settings_files.h"
#include "frame/operations/token_scanners.h"
#include "imagefiles/image_file.h"
#include "imaging/geometry/measures.h"
#include "records/output_format.h"

namespace yelm {
namespace {

constexpr int kMetadataCapacity = 2000;
constexpr int kMessageCapacity = 2000;
constexpr double kCentimetresPerInch = 2.54;
// Starting values that SettleResolutionLimits lets a setting replace one by one. A scanner image
// has `enforce` on from the start, a camera image has not.
constexpr YelmResolutionLimits kScannerLimits{
    .lowest_dpi = 25, .highest_dpi = INT32_MAX, .default_dpi = 200, .enforce = 1};
constexpr YelmResolutionLimits kCameraLimits{
    .lowest_dpi = 50, .highest_dpi = INT32_MAX, .default_dpi = 200, .enforce = 0};
// In tenths of an inch: a photo is taken to show a letter page.
constexpr int kLetterLength = 110;
constexpr int kLetterWidth = 85;

// Stand in for a path in `refused` when the image came as a record or when both faces are
// compared.
constexpr PerFace<std::string_view> kFaceImageNames{"the front image", "the back image"};

// An empty image when the face is not given.
Result<Image> TakeImage(const ImageRecord* record, std::optional<std::string_view> path, String& metadata,
                        std::span<char> messages) {
  // A record wins over a path in the string, and the file is then not opened.
  if (record != nullptr) {
    YELM_ASSIGN(const ImageView pixels, Checked(*record));
    return CopyImageRecord(pixels);
  }
  // Neither source gives an empty image and no error. This is how a page without a back gets
  // through; ParseOperationsString refuses an empty front itself.
  if (!path) return Image();
  char complaints[kMessageCapacity] = "";
  // The reader writes into a local buffer, so what it says about a file that does load is dropped
  // and only a failure adds to the caller's text. The path is copied into a String because a view
  // into the operations string has no terminating zero.
  Result<LoadedImage> loaded = ReadImageFile(
      String(*path).c_str(), {.metadata_capacity = kMetadataCapacity, .messages = MessageBuffer(complaints)});
  if (!loaded.ok()) {
    MessageBuffer(messages).AppendIfFits(complaints);
    return loaded.status();
  }
  metadata = std::move(loaded->metadata);
  return std::move(loaded->image);
}

// Names what a failure refused.
Status Refusing(Status status, std::string_view what, String& refused) {
  // `refused` stays untouched on success, so a call can be wrapped in this without a check of its
  // own. The name is copied, so it may point into text that changes later.
  if (!status.ok()) refused = what;
  return status;
}

// Tokens that came from a file are not searched for further files.
Status SpliceTokenFiles(String& operations, String& refused) {
  for (size_t position = 0; (position = operations.find(kTokenFileToken, position)) != String::npos;) {
    // A view into `operations`: it is valid until the replacement below, and whatever is needed
    // from it has to be taken before that.
    const std::optional<std::string_view> path = AngleValue(std::string_view(operations).substr(position));
    const std::optional<SettingsSyntax> syntax = SyntaxOfFile(path.value_or(""));
    if (!path || !syntax) return Refusing(kBadOperation, path.value_or(kTokenFileToken), refused);
    const Result<String> loaded = LoadTokenFile(*syntax, String(*path).c_str());
    YELM_TRY(Refusing(loaded.status(), *path, refused));
    const String& tokens = *loaded;
    // One past the closing bracket. With "<" at 20 and the path "a.ini" at 21 to 25, the bracket
    // is at 26 and `end` is 27.
    const size_t end = path->data() + path->size() + 1 - operations.data();
    operations.replace(position, end - position, tokens);
    // Goes on behind the inserted text. A file that yields no tokens just removes its own token,
    // and the search resumes at the same position.
    position += tokens.size();
  }
  return kOk;
}

// Takes a setting written straight behind its token, in brackets that tell the syntax: "<" for
// XML, "[" for INI, "{" for JSON. "[Key=1]" has its end at 6, so "Key=1" goes to the INI reader.
// No opening bracket, or no matching closing one, is a bad operation.
Status StoreInlineSetting(AttributeStore& store, std::string_view value) {
  const size_t kind = value.empty() ? value.npos : std::string_view("<[{").find(value.front());
  // The search starts at 2, so at least one character has to stand between the brackets.
  const size_t end = kind == value.npos ? value.npos : value.find(">]}"[kind], 2);
  if (end == value.npos) return kBadOperation;
  // XML keeps its brackets because the line reader looks for "<Property" itself, whereas the other
  // two syntaxes are passed on without them.
  if (value.starts_with("<Property")) {
    return StoreSettingLine(store, Bag::kCommon, SettingsSyntax::kXml, value.substr(0, end + 1));
  }
  // Any other element is accepted and stores nothing.
  if (value.starts_with('<')) return kOk;
  const SettingsSyntax syntax = value.starts_with('[') ? SettingsSyntax::kIni : SettingsSyntax::kJson;
  return StoreSettingLine(store, Bag::kCommon, syntax, value.substr(1, end - 1));
}

// `text` starts with what may be one of the three settings tokens.
Status ApplySettingsToken(AttributeStore& store, std::string_view text, std::string_view variant) {
  if (text.starts_with(kInlineSettingToken)) return StoreInlineSetting(store, text.substr(kInlineSettingToken.size()));
  const bool names_file = text.starts_with(kSettingsFileToken);
  // The caller stops at every "_Load", so tokens that are handled elsewhere arrive here too and
  // have to pass without an error.
  if (!names_file && !text.starts_with(kSettingToken)) return kOk;

  const std::optional<std::string_view> value = AngleValue(text);
  // A settings file token needs its bracket directly behind it; the other token takes the next
  // bracket wherever it stands.
  if (!value || (names_file && text[kSettingsFileToken.size()] != '<')) return kBadOperation;
  // The ending decides, for either token: a value that ends like a settings file is opened as one.
  // An empty variant is passed on as it is, since LoadSettingsFile leaves it out.
  if (const std::optional<SettingsSyntax> syntax = SyntaxOfFile(*value)) {
    return LoadSettingsFile(store, Bag::kCommon, *syntax, String(*value).c_str(), {&variant, 1});
  }
  // A file token with an unknown ending is ignored. Other text is taken as an XML property, and
  // gets back the brackets that AngleValue removed because the XML reader expects them.
  return names_file ? kOk : StoreSettingLine(store, Bag::kCommon, SettingsSyntax::kXml, "<" + String(*value) + ">");
}

// A refused setting is named by its token and what follows, to the first closing bracket.
Status ApplySettingsTokens(AttributeStore& store, std::string_view operations, String& refused) {
  // Names the additional section to read from settings files. It is empty when the token or its
  // brackets are missing.
  const std::string_view variant = AngleValue(FindLastToken(operations, kProcessIdToken).value_or("")).value_or("");
  // Settings are applied in the order of the string, so where two write one key the later one
  // wins.
  for (size_t position = 0; (position = operations.find("_Load", position)) != operations.npos; ++position) {
    const std::string_view text = operations.substr(position);
    const std::string_view shown = text.substr(0, text.find_first_of(">]}") + 1);
    YELM_TRY(Refusing(ApplySettingsToken(store, text, variant), shown, refused));
  }
  return kOk;
}

// Settles settings that affect each other. It has to run before AddWantedSections, which reads the
// keys changed here. Zone extraction switches the general text search off, yet machine print is
// still reported because that function also looks at CZoneExtract.Enable.
void ResolveTextSettings(AttributeStore& store) {
  if (store.IsOn(Bag::kCommon, "CZoneExtract.Enable")) store.SetIntAttribute(Bag::kCommon, "CFindText.Enable", 0);
  if (store.IsOn(Bag::kCommon, "CDetectMpHp.Enable") && store.IsOn(Bag::kCommon, "CDetectMpHp.DetectSignatures.Bool")) {
    store.SetIntAttribute(Bag::kCommon, "CFindText.FindHPLines", 1);
  }
}

// A section that a token has asked for stays, whatever the settings then switch off.
void AddWantedSections(const AttributeStore& store, std::string_view operations, MetadataSections& sections) {
  // `on` needs all of its keys, `given` needs just one of its tokens. The results are joined with
  // |= so that a section which the caller's own barcodes or text lines have already switched on is
  // kept.
  const auto on = [&](const auto&... keys) { return (store.IsOn(Bag::kCommon, keys) && ...); };
  const auto given = [&](const auto&... tokens) { return (Contains(operations, tokens) || ...); };
  sections.graphic_lines |= given("_DoFindGraphicLines_") || on("CFindLines.Enable");
  sections.barcodes |= given("_DoBarcodeDetection_") || on("CBarcode.Enable");
  sections.machine_print |= given("_DoFindTextMP_", "_DoRecognizeTextMP_", "_RecognizeTextSnippet_") ||
                            on("CFindText.Enable", "CFindText.FindMPLines") ||
                            on("CRecText.Enable", "CRecText.DoRecognitionMP.Bool") || on("CZoneExtract.Enable");
  sections.hand_print |= given("_DoFindTextHP_", "_DoRecognizeTextHP_") ||
                         on("CRecText.Enable", "CRecText.DoRecognitionHP.Bool") ||
                         on("CDetectMpHp.Enable", "CFindText.FindHPLines");
  sections.micr |= given("_DoFindTextMICR_", "_DoRecognizeTextMICR_") || on("CSkewDetect.process_check_front.Bool") ||
                   on("CRecText.DoRecognitionMICR.Bool") || on("CFindText.FindMICRLine");
}

ColorFormat ColorFormatOf(ImageView image) {
  return image.is_bitonal() ? ColorFormat::kBitonal : image.is_gray() ? ColorFormat::kGray : ColorFormat::kColor;
}

// A face is delivered as it came, unless bitonal is asked for, or grey for a page whose front is in colour.
void StoreColorFormats(AttributeStore& store, const PerFace<Image>& images) {
  const auto wanted = static_cast<ColorFormat>(store.GetIntAttribute(Bag::kCommon, kOutputColorFormatKey).value_or(0));
  // The front alone decides about grey for both faces. A colour front with a bitonal back marks
  // both as grey; a grey front with a colour back leaves each face its own format.
  const bool converts = wanted == ColorFormat::kBitonal || (wanted == ColorFormat::kGray && images.front.is_color());
  for (const Face face : kFaces) {
    if (images[face].empty()) continue;
    const ColorFormat own = ColorFormatOf(images[face]);
    store.SetIntAttribute(GetImageBag(face), "input_image_color_format", static_cast<int>(own));
    store.SetIntAttribute(GetSideBag(face), kOutputColorFormatKey, static_cast<int>(converts ? wanted : own));
  }
}

// Spreads the one general scaling resolution over the two kinds of image. It does nothing when
// scaling is off or when either specific resolution is given, so giving one of them leaves the
// other underived.
void DeriveScalingResolutions(AttributeStore& store) {
  constexpr std::string_view kContinuousToneKey = "CSkewDetect.scaled_cg_image_dpi.Int";
  constexpr std::string_view kBitonalKey = "CSkewDetect.scaled_bw_image_dpi.Int";
  // An absent value compares as less than 0, so it counts as not given, just as 0 does.
  const auto is_given = [&](std::string_view key) { return store.GetIntAttribute(Bag::kCommon, key) > 0; };
  if (!store.IsOn(Bag::kCommon, "CSkewDetect.do_scale_to_dpi.Bool") || is_given(kContinuousToneKey) ||
      is_given(kBitonalKey)) {
    return;
  }
  const int dpi = store.GetIntAttribute(Bag::kCommon, "CSkewDetect.scaled_image_dpi.Int").value_or(300);
  const bool enhanced = store.IsOn(Bag::kCommon, "CBinarize.Enhance_Binarization.Int");
  store.SetIntAttribute(Bag::kCommon, kContinuousToneKey, dpi);
  // Enhanced binarization doubles the bitonal resolution: a general 200 gives 200 for continuous
  // tone and 400 for bitonal.
  store.SetIntAttribute(Bag::kCommon, kBitonalKey, MulDiv(dpi, enhanced ? 2 : 1, 1));
}

// Page detection reads the limits too, so those that no setting gave are stored.
YelmResolutionLimits SettleResolutionLimits(AttributeStore& store, YelmResolutionLimits limits) {
  // A stored setting replaces the starting value, and the outcome is written back either way. A
  // camera call with just min_valid_dpi set to 100 ends with 100 as its lowest and keeps 200 as
  // its default.
  const auto settle = [&](std::string_view key, int& value) {
    value = store.GetIntAttribute(Bag::kCommon, key).value_or(value);
    store.SetIntAttribute(Bag::kCommon, key, value);
  };
  settle("CSkewDetect.min_valid_dpi", limits.lowest_dpi);
  settle("CSkewDetect.max_valid_dpi", limits.highest_dpi);
  settle("CSkewDetect.default_dpi", limits.default_dpi);
  settle("CSkewDetect.stop_on_invalid_dpi", limits.enforce);
  return limits;
}

// Converts only when the unit is given as 0; an absent unit leaves the sizes alone. The unit
// itself is not changed, so a second run would divide again. 21 becomes about 8.27, and a size
// that was not given is stored as 0.
void ConvertDocumentSizeToInches(AttributeStore& store) {
  if (store.GetIntAttribute(Bag::kCommon, "CSkewDetect.document_dim_unit.Int") != 0) return;
  for (const char* key : {"CSkewDetect.document_smaller_dim.double", "CSkewDetect.document_larger_dim.double"}) {
    const double centimetres = store.GetDoubleAttribute(Bag::kCommon, key).value_or(0);
    store.SetDoubleAttribute(Bag::kCommon, key, centimetres / kCentimetresPerInch);
  }
}

// Both faces need the same resolution, and their widths may differ by a tenth of an inch, which is
// 20 pixels at 200 dpi. Heights are not compared.
Status CheckFacesMatch(ImageView front, ImageView back) {
  if (front.resolution() != back.resolution()) return kBadResolution;
  return std::abs(front.width() - back.width()) <= front.x_dpi() / 10 ? kOk : kBadSize;
}

Status StoreImages(AttributeStore& store, PerFace<Image> images, ParsedOperations& parsed, String& refused) {
  const CallOptions& options = parsed.options;
  const YelmResolutionLimits limits = SettleResolutionLimits(store, options.camera ? kCameraLimits : kScannerLimits);
  for (const Face face : FacesOf(options.duplex)) {
    Image& image = images[face];
    // A camera image has its resolution replaced by an estimate from its pixel size, raised to the
    // lowest valid one if it is less. This comes before the buffer check and the recording of the
    // attributes, so both see the new resolution.
    if (options.camera) {
      const int dpi =
          std::max(EstimateResolutionFromSize(image.size(), kLetterLength, kLetterWidth), limits.lowest_dpi);
      image.set_resolution({dpi, dpi});
    }
    YELM_TRY(Refusing(CheckImageBuffer(limits, AliasRecord(image)), kFaceImageNames[face], refused));
    parsed.inputs[face].attributes = AttributesOf(AliasRecord(image));
  }
  if (options.duplex) {
    YELM_TRY(Refusing(CheckFacesMatch(images.front, images.back), kFaceImageNames[Face::kBack], refused));
    store.SetIntAttribute(Bag::kCommon, "scan_duplex", 1);
  }
  store.SetIntAttribute(Bag::kFrontSide, "front_side.Bool", 1);
  // Reads the images, so it has to come before they are moved away below.
  StoreColorFormats(store, images);
  for (const Face face : FacesOf(options.duplex)) store.SetPageImage(face, std::move(images[face]));
  return kOk;
}

}  // namespace

// The order of the steps carries the rules: each one relies on what the earlier ones have left in
// `parsed` and in the store.
Result<ParsedOperations> ParseOperationsString(AttributeStore& store, std::string_view operations,
                                               const PerFace<const ImageRecord*>& records, std::span<char> messages,
                                               String& refused) {
  ParsedOperations parsed{.text = String(operations)};
  YELM_ASSIGN(parsed.sections.barcodes, TakeExternalBarcodes(store, parsed.text, refused));
  YELM_ASSIGN(parsed.sections.machine_print, TakeExternalTextLines(store, parsed.text, refused));

  // Only now, so that the text of a barcode or a line cannot name a file to open.
  PerFace<Image> images;
  for (const Face face : kFaces) {
    const std::optional<std::string_view> path = GetTokenValue(parsed.text, kLoadImageTokens[face]);
    Result<Image> image = TakeImage(records[face], path, parsed.inputs[face].metadata, messages);
    // `path` points into parsed.text, which stays unchanged until the token files are spliced in
    // after this loop.
    const std::string_view source = records[face] != nullptr ? kFaceImageNames[face] : path.value_or("");
    YELM_TRY(Refusing(image.status(), source, refused));
    images[face] = *std::move(image);
  }
  // The front is required and the back is optional, so a back alone is refused.
  if (images.front.empty()) return Refusing(kCannotOpen, kFaceImageNames[Face::kFront], refused);
  // Has to be known before the tokens are applied, because the rotation token treats the back
  // differently on a duplex page.
  parsed.options.duplex = !images.back.empty();

  // Comes before the page geometry and the tokens are read, so that both may also stand in a token
  // file.
  YELM_TRY(SpliceTokenFiles(parsed.text, refused));
  for (const Face face : kFaces) YELM_TRY(StoreExternalPageGeometry(store, parsed.text, face, refused));
  YELM_TRY(ApplyTokens(parsed.text, store, parsed.options, refused));
  // Runs after the tokens, so a setting wins over a token that writes the same key.
  YELM_TRY(ApplySettingsTokens(store, parsed.text, refused));

  // From here on values are derived from several settings, so no step that still changes the
  // settings themselves may come later than this.
  ResolveTextSettings(store);
  AddWantedSections(store, parsed.text, parsed.sections);
  DeriveScalingResolutions(store);
  ConvertDocumentSizeToInches(store);
  YELM_TRY(StoreImages(store, std::move(images), parsed, refused));
  return parsed;
}

}  // namespace yelm
