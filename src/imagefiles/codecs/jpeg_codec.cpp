/*
 * Connects libjpeg's callbacks to a byte stream and a message buffer, and turns its fatal errors
 * into a jump back to Attempt. Each codec struct carries a pointer to its error context, through
 * which the static callbacks find their object. Create installs the callbacks and must itself run
 * inside Attempt, because libjpeg can already fail there. After that, file data passes through the
 * one chunk that the context holds, which is refilled when the decoder runs dry and flushed when
 * the encoder has filled it.
 */
#include "imagefiles/codecs/jpeg_codec.h"

#include <cstring>

namespace yelm {
namespace {

constexpr const char* kAddedMessages[] = {"Unknown APP1 marker (not Exif), length %u"};

// Every scan of a progressive file goes over the whole image, however few bytes it has. Real files have about ten.
constexpr int kMostScans = 200;

// A void pointer has to return to the type it was stored as, hence the step through
// JpegErrorContext before the cast down to the owner.
template <typename Owner, typename Codec>
Owner& OwnerOf(Codec* codec) {
  return *static_cast<Owner*>(static_cast<JpegErrorContext*>(codec->client_data));
}

}  // namespace

JpegErrorContext::JpegErrorContext(ByteStream& stream, MessageBuffer messages) : stream_(stream), messages_(messages) {
  // Fills in the whole table, so the replacements below must come after it.
  jpeg_std_error(&errors_);
  errors_.addon_message_table = kAddedMessages;
  errors_.first_addon_message = kUnknownApp1Message;
  errors_.last_addon_message = kUnknownApp1Message + std::ssize(kAddedMessages) - 1;
  errors_.output_message = OutputJpegMessage;
  errors_.error_exit = ExitJpegOnError;
}

bool JpegErrorContext::out_of_memory() const {
  return stream_.out_of_memory() || errors_.msg_code == JERR_OUT_OF_MEMORY;
}

void JpegErrorContext::OutputJpegMessage(j_common_ptr codec) {
  char text[JMSG_LENGTH_MAX + 1];
  codec->err->format_message(codec, text);
  const size_t length = std::strlen(text);
  // The newline takes the place of the terminator, which is not needed as the length is passed
  // along.
  text[length] = '\n';
  OwnerOf<JpegErrorContext>(codec).messages_.AppendMessage({text, length + 1});
}

void JpegErrorContext::ExitJpegOnError(j_common_ptr codec) {
  OutputJpegMessage(codec);
  std::longjmp(OwnerOf<JpegErrorContext>(codec).recovery_point_, 1);
}

void JpegDecompressor::Create() {
  codec.err = &errors_;
  codec.client_data = static_cast<JpegErrorContext*>(this);
  // This call clears the struct except for the error manager and client data. Those two must be
  // set before it, the source and progress monitor after it.
  jpeg_create_decompress(&codec);
  source_.init_source = source_.term_source = [](j_decompress_ptr) {};
  source_.fill_input_buffer = FillJpegSource;
  source_.skip_input_data = SkipJpegSource;
  source_.resync_to_restart = jpeg_resync_to_restart;
  codec.src = &source_;
  progress_.progress_monitor = LimitScans;
  codec.progress = &progress_;
  stream_.Seek(0);
}

// A file that was cut short is given an end, so that what it still holds can be seen.
boolean JpegDecompressor::FillJpegSource(j_decompress_ptr codec) {
  auto& self = OwnerOf<JpegDecompressor>(codec);
  size_t count = self.stream_.Read(self.chunk_);
  if (count == 0) {
    // Position 0 after a read without bytes means that the file is empty, which is fatal.
    // Elsewhere an end marker is supplied.
    if (self.stream_.position() == 0) ERREXIT(codec, JERR_INPUT_EMPTY);
    WARNMS(codec, JWRN_JPEG_EOF);
    self.chunk_[count++] = 0xFF;
    self.chunk_[count++] = JPEG_EOI;
  }
  self.source_.next_input_byte = self.chunk_.data();
  self.source_.bytes_in_buffer = count;
  return TRUE;
}

void JpegDecompressor::SkipJpegSource(j_decompress_ptr codec, long count) {
  auto& self = OwnerOf<JpegDecompressor>(codec);
  if (count <= 0) return;
  const long buffered = std::min(count, static_cast<long>(self.source_.bytes_in_buffer));
  self.source_.next_input_byte += buffered;
  self.source_.bytes_in_buffer -= buffered;
  // The stream already stands behind the buffered bytes. Skipping 5000 with 1000 in the buffer
  // empties it and moves the stream 4000 further.
  self.stream_.Seek(self.stream_.position() + count - buffered);
}

void JpegDecompressor::LimitScans(j_common_ptr codec) {
  const int scans = OwnerOf<JpegDecompressor>(codec).codec.input_scan_number;
  // Leaves the decoder through the error exit at scan 201.
  if (scans > kMostScans) ERREXIT1(codec, JERR_BAD_SCAN_SCRIPT, scans);
}

void JpegCompressor::Create() {
  codec.err = &errors_;
  codec.client_data = static_cast<JpegErrorContext*>(this);
  jpeg_create_compress(&codec);
  destination_.init_destination = InitJpegDestination;
  destination_.empty_output_buffer = EmptyJpegDestination;
  destination_.term_destination = TermJpegDestination;
  codec.dest = &destination_;
}

void JpegCompressor::InitJpegDestination(j_compress_ptr codec) {
  auto& self = OwnerOf<JpegCompressor>(codec);
  self.destination_.next_output_byte = self.chunk_.data();
  self.destination_.free_in_buffer = self.chunk_.size();
}

// The chunk is full, whatever the codec's own count says at this moment.
boolean JpegCompressor::EmptyJpegDestination(j_compress_ptr codec) {
  // With nothing counted as free, TermJpegDestination writes the entire chunk; at the end of the
  // image it writes just the filled part.
  codec->dest->free_in_buffer = 0;
  TermJpegDestination(codec);
  InitJpegDestination(codec);
  return TRUE;
}

void JpegCompressor::TermJpegDestination(j_compress_ptr codec) {
  auto& self = OwnerOf<JpegCompressor>(codec);
  const ByteSpan filled(self.chunk_.data(), self.chunk_.size() - self.destination_.free_in_buffer);
  if (!self.stream_.TryWrite(filled)) ERREXIT(codec, JERR_FILE_WRITE);
}

}  // namespace yelm
