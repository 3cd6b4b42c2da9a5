/*
 * Opens a document's destination as a stream and delivers the finished stream to it. A writer
 * opens first, adds its content, and finishes with the same target.
 */
#include "docout/document_target.h"

namespace yelm {

Result<ByteStream> OpenDocumentTarget(const DocumentTarget& target, size_t (*buffered_length)(ByteSpan buffer)) {
  if (!target.is_file() && target.length == nullptr) return kCannotOpen;
  if (!target.append) return ByteStream();
  if (!target.is_file()) return ByteStream(target.buffer.first(buffered_length(target.buffer)));
  std::optional<ByteStream> stream = ByteStream::OpenForUpdate(target.path);
  if (!stream) return kCannotOpen;
  return *std::move(stream);
}

Status FinishDocumentTarget(const DocumentTarget& target, ByteStream& stream) {
  if (target.is_file()) return target.append ? stream.Commit() : std::move(stream).SaveAs(target.path);
  if (!target.append) return DeliverToBuffer(stream.written(), target.buffer, *target.length);
  const Bytes document = stream.ReadRange(0, stream.size());
  const bool fits = document.size() <= target.buffer.size();
  // The old document is cleared only once the new one is known to fit. Otherwise an empty span is
  // passed on, so the buffer keeps its contents.
  if (fits) std::ranges::fill(target.buffer, 0);
  return DeliverToBuffer(document, fits ? target.buffer : std::span<uint8_t>(), *target.length);
}

}  // namespace yelm
