#pragma once

#include <span>
#include <string_view>

#include "core/attribute_store.h"
#include "imagefiles/image_file.h"

namespace yelm {

// The arguments of YELM_ProcessPageEx. Any record may be null.
struct PageRequest {
  std::string_view operations;
  std::span<char> report;
  PerFace<const ImageRecord*> inputs;
  PerFace<ImageRecord*> outputs;
  ImageRecord* index_output = nullptr;
  CallerHooks hooks;
};

// A failure names in `refused` what it could not take: a token, a setting, a file, an image or a module.
Status ProcessPage(const PageRequest& request, String& refused);

// Appends to the report the failure's name, and what it refused when that is known. Allocates nothing, so that it can
// also tell of a lack of memory.
void ReportFailure(std::span<char> report, int code, std::string_view refused);

// The type that a save path asks for. A bitonal image that this type cannot hold is saved as TIFF, for which the path
// gains ".tif".
std::optional<ImageFileType> GetFileTypeFromExtension(String& path, bool bitonal);

}  // namespace yelm
