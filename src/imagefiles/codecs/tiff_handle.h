#pragma once

#include <tiffio.h>

#include "imagefiles/byte_stream.h"
#include "imagefiles/message_buffer.h"

namespace yelm {

// A libtiff handle over a stream, whose errors and warnings go to a message buffer and never to standard error.
class TiffHandle {
 public:
  // The mode is "r", "w" or "a".
  TiffHandle(ByteStream& stream, const char* mode, MessageBuffer messages);
  ~TiffHandle();
  TiffHandle(const TiffHandle&) = delete;
  TiffHandle& operator=(const TiffHandle&) = delete;

  // Null when the codec refused the stream.
  TIFF* get() const { return tiff_; }
  bool jpeg_warned() const { return jpeg_warned_; }

  template <typename Value>
  std::optional<Value> Field(uint32_t tag) const {
    Value value{};
    return TIFFGetField(tiff_, tag, &value) == 1 ? std::optional(value) : std::nullopt;
  }

 private:
  static int HandleTiffError(TIFF* tiff, void* handle, const char* module, const char* format, va_list arguments);
  static int HandleTiffWarning(TIFF* tiff, void* handle, const char* module, const char* format, va_list arguments);

  MessageBuffer messages_;
  bool jpeg_warned_ = false;
  TIFF* tiff_ = nullptr;
};

}  // namespace yelm
