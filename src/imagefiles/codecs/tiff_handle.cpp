/*
 * Lets libtiff work on a ByteStream by handing it callbacks that receive the stream as their
 * opaque handle. The TiffHandle constructor installs them together with its own error and warning
 * handlers, which format each message through Report into the caller's buffer. libtiff keeps the
 * addresses of the stream and of the TiffHandle, so both must stay where they are until the
 * destructor has closed it.
 */
#include "imagefiles/codecs/tiff_handle.h"

#include <cstring>
#include <new>

namespace yelm {
namespace {

constexpr tmsize_t kLargestCodecBlock = 1 << 30;
// The offsets of a TIFF file have 32 bits; this leaves room for any sum of them.
constexpr toff_t kFarthestOffset = toff_t{1} << 40;

ByteStream& StreamOf(thandle_t handle) { return *static_cast<ByteStream*>(handle); }

tmsize_t ReadTiffStream(thandle_t handle, void* target, tmsize_t count) {
  return static_cast<tmsize_t>(StreamOf(handle).Read({static_cast<uint8_t*>(target), static_cast<size_t>(count)}));
}

tmsize_t WriteTiffStream(thandle_t handle, void* bytes, tmsize_t count) {
  return StreamOf(handle).TryWrite({static_cast<uint8_t*>(bytes), static_cast<size_t>(count)}) ? count : 0;
}

// A negative offset arrives as a huge unsigned number and the sum wraps back: -10 from the end of
// 100 bytes gives 90. What is still too large is cut to kFarthestOffset before the signed cast.
toff_t SeekTiffStream(thandle_t handle, toff_t offset, int origin) {
  ByteStream& stream = StreamOf(handle);
  const toff_t position = offset + (origin == SEEK_CUR ? stream.position() : origin == SEEK_END ? stream.size() : 0);
  stream.Seek(static_cast<int64_t>(std::min(position, kFarthestOffset)));
  return stream.position();
}

toff_t SizeTiffStream(thandle_t handle) { return StreamOf(handle).size(); }
// The stream belongs to the caller and outlives the TIFF handle.
int CloseTiffStream(thandle_t /*handle*/) { return 0; }

__attribute__((format(printf, 4, 0))) void Report(MessageBuffer messages, const char* module, const char* severity,
                                                  const char* format, va_list arguments) {
  char text[512] = "";
  const MessageBuffer line(text);
  if (module != nullptr) {
    line.AppendIfFits(module);
    line.AppendIfFits(": ");
  }
  line.AppendIfFits(severity);
  // The formatted text gets what the prefix left over: "JPEGLib: Warning, " takes 18 of the 512
  // bytes, so 494 remain, terminator included.
  const size_t used = std::strlen(text);
  std::vsnprintf(text + used, sizeof text - used, format, arguments);
  line.AppendIfFits(".\n");
  messages.AppendMessage(text);
}

}  // namespace

TiffHandle::TiffHandle(ByteStream& stream, const char* mode, MessageBuffer messages) : messages_(messages) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (options == nullptr) throw std::bad_alloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options, HandleTiffError, this);
  TIFFOpenOptionsSetWarningHandlerExtR(options, HandleTiffWarning, this);
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, kLargestCodecBlock);
  stream.Seek(0);
  // The two null callbacks are for memory mapping; without them libtiff fetches its data through
  // ReadTiffStream.
  tiff_ = TIFFClientOpenExt("Buffer", mode, &stream, ReadTiffStream, WriteTiffStream, SeekTiffStream, CloseTiffStream,
                            SizeTiffStream, nullptr, nullptr, options);
  // libtiff has copied the settings by now, whether or not the opening succeeded.
  TIFFOpenOptionsFree(options);
}

TiffHandle::~TiffHandle() {
  if (tiff_ != nullptr) TIFFClose(tiff_);
}

// Answering 1 keeps a message from the process-wide handlers.
int TiffHandle::HandleTiffError(TIFF* /*tiff*/, void* handle, const char* module, const char* format,
                                va_list arguments) {
  Report(static_cast<TiffHandle*>(handle)->messages_, module, "", format, arguments);
  return 1;
}

int TiffHandle::HandleTiffWarning(TIFF* /*tiff*/, void* handle, const char* module, const char* format,
                                  va_list arguments) {
  TiffHandle& self = *static_cast<TiffHandle*>(handle);
  // ReadRasterWithRetry takes this as a sign of damage even when decoding reports success.
  if (module != nullptr && std::strcmp(module, "JPEGLib") == 0) self.jpeg_warned_ = true;
  Report(self.messages_, module, "Warning, ", format, arguments);
  return 1;
}

}  // namespace yelm
