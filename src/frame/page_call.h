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

Status ProcessPage(const PageRequest& request);

// The type that a save path asks for. A bitonal image that this type cannot hold is saved as TIFF, for which the path
// gains ".tif".
std::optional<ImageFileType> GetFileTypeFromExtension(String& path, bool bitonal);

}  // namespace yelm
