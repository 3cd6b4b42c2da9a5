// libjpeg's objects, tied to a stream and a message buffer.
#pragma once

#include <array>
#include <csetjmp>
#include <cstdio>

// jpeglib.h needs FILE and size_t.
#include <jpeglib.h>
// jerror.h needs jpeglib.h.
#include <jerror.h>

#include "imagefiles/byte_stream.h"
#include "imagefiles/message_buffer.h"

namespace yelm {

// The codec's own table has no text for an APP1 segment that is not EXIF, so it gets one more code after its last.
constexpr int kUnknownApp1Message = JMSG_LASTMSGCODE;

class JpegErrorContext {
 public:
  JpegErrorContext(const JpegErrorContext&) = delete;
  JpegErrorContext& operator=(const JpegErrorContext&) = delete;

  // Runs calls into the codec, and gives false after a fatal error. That leaves `calls` by a jump, so it must hold
  // nothing that has a destructor.
  template <typename Calls>
  bool Attempt(Calls calls) {
    if (setjmp(recovery_point_) != 0) return false;
    calls();
    return true;
  }
  bool out_of_memory() const;

 protected:
  JpegErrorContext(ByteStream& stream, MessageBuffer messages);
  ~JpegErrorContext() = default;

  jpeg_error_mgr errors_{};
  ByteStream& stream_;
  std::array<uint8_t, 4096> chunk_{};

 private:
  static void OutputJpegMessage(j_common_ptr codec);
  [[noreturn]] static void ExitJpegOnError(j_common_ptr codec);

  MessageBuffer messages_;
  std::jmp_buf recovery_point_{};
};

class JpegDecompressor : public JpegErrorContext {
 public:
  JpegDecompressor(ByteStream& stream, MessageBuffer messages) : JpegErrorContext(stream, messages) {}
  ~JpegDecompressor() { jpeg_destroy_decompress(&codec); }

  // The first call inside Attempt.
  void Create();

  jpeg_decompress_struct codec{};

 private:
  static boolean FillJpegSource(j_decompress_ptr codec);
  static void SkipJpegSource(j_decompress_ptr codec, long count);
  static void LimitScans(j_common_ptr codec);

  jpeg_source_mgr source_{};
  jpeg_progress_mgr progress_{};
};

class JpegCompressor : public JpegErrorContext {
 public:
  JpegCompressor(ByteStream& stream, MessageBuffer messages) : JpegErrorContext(stream, messages) {}
  ~JpegCompressor() { jpeg_destroy_compress(&codec); }

  // The first call inside Attempt.
  void Create();

  jpeg_compress_struct codec{};

 private:
  static void InitJpegDestination(j_compress_ptr codec);
  static boolean EmptyJpegDestination(j_compress_ptr codec);
  static void TermJpegDestination(j_compress_ptr codec);

  jpeg_destination_mgr destination_{};
};

}  // namespace yelm
