/*
 * Takes one page call from its operations string to its report. ProcessPage parses the string into
 * an AttributeStore, runs the modules on the images in that store, and then has Deliver hand over
 * or save the image of each face. The report comes last, built from the store and from what was
 * delivered. The store lives only as long as the call, so pixels meant for the caller must be
 * released into a record before it ends.
 */
#include "frame/page_call.h"

#include <algorithm>
#include <cstdio>

#include "frame/module_chain.h"
#include "frame/operations/operations_string.h"
#include "frame/operations/token_scanners.h"
#include "frame/preview_outline.h"
#include "frame/report/report.h"
#include "frame/report/report_formats.h"
#include "imaging/drawing/false_color.h"
#include "records/image_keys.h"

namespace yelm {
namespace {

constexpr int kSaveQuality = 80;

// The pixels change hands without a copy, unless a crop has left their rows longer than a caller expects.
ImageRecord HandOver(Image image) {
  // Up to three spare bytes pass as row padding: 301 bytes in a stride of 304 leave 3, so the
  // pixels move; in a stride of 400 they leave 99, so they are copied.
  const bool is_tight = image.stride() - image.row_bytes() < 4;
  return (is_tight ? std::move(image) : CopyImageRecord(image)).Release();
}

Status SaveImage(const PageRequest& request, const ParsedOperations& parsed, Face face, ImageView image,
                 String& refused) {
  // Without a save token there is nothing to do, and that is a success.
  const std::optional<std::string_view> named = GetTokenValue(parsed.text, kSaveImageTokens[face]);
  if (!named) return kOk;
  String path(*named);
  // Must come before the path is used, because it may lengthen it; the file, the message and
  // `refused` then all carry the same name.
  const std::optional<ImageFileType> type = GetFileTypeFromExtension(path, image.is_bitonal());
  const Status status =
      type ? WriteImageFile(path.c_str(), *type, image, {kSaveQuality, parsed.inputs[face].metadata}) : kUnsupported;
  if (!status.ok()) {
    MessageBuffer(request.report)
        .AppendIfFits(Format("\n   Error: Problem %s %s side processed image filename -> %s\n",
                             type ? "with writing" : "unknown file format for", face == Face::kFront ? "front" : "back",
                             path.c_str()));
    refused = path;
  }
  return status;
}

// Gives a face's processed image to its output record, or else to its save path. `outline` is the front's preview on a
// larger canvas, if there is one.
Result<FaceImages> Deliver(AttributeStore& store, const PageRequest& request, const ParsedOperations& parsed, Face face,
                           Image& outline, String& refused) {
  Image& image = *store.GetImageAttribute(GetImageBag(face), kPageImageKey);
  // The size is read now, because HandOver may move the pixels out of the store's image below.
  FaceImages images{parsed.inputs[face].attributes, request.inputs[face] != nullptr, image.size()};
  if (images.input_from_record) images.input.resolution = {request.inputs[face]->x_dpi, request.inputs[face]->y_dpi};
  const bool merged_away = face == Face::kBack && store.IsOn(Bag::kBackImage, "Sides.Merged");
  const bool withheld = face == Face::kFront && parsed.options.preview && !parsed.options.preview_outline;

  // The record is cleared first, so a back that was merged away or a front that is withheld leaves
  // it empty. The save path is tried only when there is no record.
  if (ImageRecord* output = request.outputs[face]) {
    *output = {};
    if (!merged_away && !withheld) *output = HandOver(std::move(outline.empty() ? image : outline));
    images.output_record = AttributesOf(*output);
  } else if (!merged_away) {
    YELM_TRY(SaveImage(request, parsed, face, image, refused));
  }
  // Cleared so that the face delivered next gives its own image and not the front's outline.
  outline = Image();
  return images;
}

// An empty answer means that the outline was drawn into the store's own image, which Deliver then
// uses.
Result<Image> OutlineFrontPage(AttributeStore& store) {
  const Image& image = *store.GetImageAttribute(Bag::kFrontImage, kPageImageKey);
  return DrawPreviewOutline(CSkwDet::YRM_LoadResults(store, Bag::kFrontSide, image.size()), image);
}

struct StatusName {
  int code;
  const char* name;
};

// The names of the public header, for the message of a failed call.
#define YELM_STATUS_NAME(code) \
  StatusName { code, #code }
// The macro makes number and name from one word, so they cannot disagree. A code that is not
// listed is reported by its number alone.
constexpr StatusName kStatusNames[] = {
    YELM_STATUS_NAME(YELM_ERROR_OUT_OF_MEMORY),     YELM_STATUS_NAME(YELM_ERROR_CANNOT_OPEN),
    YELM_STATUS_NAME(YELM_ERROR_BAD_RESOLUTION),    YELM_STATUS_NAME(YELM_ERROR_BAD_SIZE),
    YELM_STATUS_NAME(YELM_ERROR_STRIDE_TOO_SMALL),  YELM_STATUS_NAME(YELM_ERROR_PIXEL_FORMAT),
    YELM_STATUS_NAME(YELM_ERROR_BUFFER_TOO_SMALL),  YELM_STATUS_NAME(YELM_ERROR_BAD_FILE),
    YELM_STATUS_NAME(YELM_ERROR_INVALID_PARAMETER), YELM_STATUS_NAME(YELM_ERROR_DEGENERATE),
    YELM_STATUS_NAME(YELM_ERROR_WRITE_FAILED),      YELM_STATUS_NAME(YELM_ERROR_UNSUPPORTED),
    YELM_STATUS_NAME(YELM_ERROR_NO_SUCH_PAGE),      YELM_STATUS_NAME(YELM_ERROR_MALFORMED),
    YELM_STATUS_NAME(YELM_ERROR_CANNOT_APPEND),     YELM_STATUS_NAME(YELM_ERROR_BAD_DOCUMENT),
    YELM_STATUS_NAME(YELM_ERROR_ENCRYPTED),         YELM_STATUS_NAME(YELM_ERROR_BAD_NETWORK),
    YELM_STATUS_NAME(YELM_ERROR_BAD_METADATA),      YELM_STATUS_NAME(YELM_ERROR_LABEL_NOT_FOUND),
    YELM_STATUS_NAME(YELM_ERROR_NULL_POINTER),      YELM_STATUS_NAME(YELM_ERROR_NOT_INITIALISED),
    YELM_STATUS_NAME(YELM_ERROR_ABORTED),           YELM_STATUS_NAME(YELM_ERROR_BAD_TEXT),
    YELM_STATUS_NAME(YELM_ERROR_BAD_OPERATION),     YELM_STATUS_NAME(YELM_ERROR_PAGE_REJECTED),
    YELM_STATUS_NAME(YELM_ERROR_BAD_INI),           YELM_STATUS_NAME(YELM_ERROR_BAD_XML),
    YELM_STATUS_NAME(YELM_ERROR_BAD_JSON),
};
#undef YELM_STATUS_NAME

}  // namespace

Status ProcessPage(const PageRequest& request, String& refused) {
  AttributeStore store;
  store.set_hooks(request.hooks);
  // The step total depends on options not parsed yet, so a Progress without steps asks about an
  // abort first.
  YELM_TRY(Progress(request.hooks, 0, 0).CheckAbort());
  YELM_ASSIGN(const ParsedOperations parsed,
              ParseOperationsString(store, request.operations, request.inputs, request.report, refused));

  const ChainMode mode{parsed.options.preview, parsed.options.duplex};
  Progress progress(request.hooks, 0, StepTotal(mode));
  YELM_TRY(progress.Advance());
  YELM_TRY(RunProcessingModules(store, mode, progress, refused));
  // Needs the modules' results, and must precede Deliver, which may move the front's pixels away.
  YELM_ASSIGN(Image outline, parsed.options.preview_outline ? OutlineFrontPage(store) : Image());
  YELM_TRY(progress.Advance());

  Vector<FaceImages> delivered;
  for (const Face face : FacesOf(mode.duplex)) {
    YELM_ASSIGN(const FaceImages images, Deliver(store, request, parsed, face, outline, refused));
    delivered.push_back(images);
  }
  YELM_ASSIGN(const Report report, CollectReport(store, parsed.sections, mode.preview, delivered));
  YELM_TRY((report.format == kJsonFormat ? WriteJsonMetadata : WriteTextMetadata)(report, request.report));

  const Image* index = store.FindImageAttribute(store.image_bag(), kIndexImageKey);
  if (index != nullptr && request.index_output != nullptr)
    *request.index_output = RenderClassMapImage(*index).Release();
  // The outputs are already filled here, yet a failure of this last step still fails the call.
  return progress.Advance();
}

void ReportFailure(std::span<char> report, int code, std::string_view refused) {
  constexpr int kLongestShown = 200;
  const auto* named = std::ranges::find(kStatusNames, code, &StatusName::code);
  // The refused text takes at most 206 bytes: 200 characters, " -> ", the line end and the
  // terminator. The 114 left are more than the longest name, 28 characters, needs with its code,
  // so `length` stays below the size and the subtraction cannot wrap.
  char message[320];
  const int length = named != std::end(kStatusNames)
                         ? std::snprintf(message, sizeof message, "\n   Error: %s (%d)", named->name, code)
                         : std::snprintf(message, sizeof message, "\n   Error: status %d", code);
  // The precision is needed because a string_view need not end in a null; the plain "\n" format
  // ignores the extra arguments.
  std::snprintf(message + length, sizeof message - length, refused.empty() ? "\n" : " -> %.*s\n",
                static_cast<int>(std::min<size_t>(refused.size(), kLongestShown)), refused.data());
  MessageBuffer(report).AppendIfFits(message);
}

std::optional<ImageFileType> GetFileTypeFromExtension(String& path, bool bitonal) {
  const std::optional<ImageFileType> type = ImageFileTypeFromExtension(path);
  if (!bitonal || (type && type != ImageFileType::kJpeg)) return type;
  // The length counts the dot, so 4 fits "scan.jpg" and 5 fits "scan.jpeg"; a bitonal image turns
  // the first into "scan.jpg.tif". A bare "scan" is refused with its path unchanged.
  const auto has_ending_of = [&](size_t length) { return path.size() >= length && path[path.size() - length] == '.'; };
  if (!has_ending_of(4) && !has_ending_of(5)) return std::nullopt;
  path += ".tif";
  return ImageFileType::kTiff;
}

}  // namespace yelm
