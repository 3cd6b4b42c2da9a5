/*
 * Presents a file, borrowed bytes or nothing as one stream of layers: the first kept_size_
 * original bytes, the patches laid over them, and then the tail. Write sorts new bytes into
 * patches and tail, and Read puts the layers together again. Commit copies the original bytes it
 * is about to replace, writes the changes and, on failure, puts the old length and bytes back.
 */
#include "imagefiles/byte_stream.h"

#include <cstdio>
#include <exception>

namespace yelm {
namespace {

// Copies where two runs of bytes, each at its offset in the stream, overlap.
void CopyOverlap(int64_t source_offset, ByteSpan source, int64_t target_offset, std::span<uint8_t> target) {
  // With 10 source bytes at 0 and 8 target bytes at 6, first is 6 and end is 10, so 4 bytes go to
  // the front of the target.
  const int64_t first = std::max(source_offset, target_offset);
  const int64_t end = std::min(source_offset + Count(source), target_offset + Count(target));
  if (first < end) std::copy_n(&source[first - source_offset], end - first, &target[first - target_offset]);
}

}  // namespace

std::optional<ByteStream> ByteStream::Open(const char* path, const char* mode) {
  ByteStream stream;
  stream.file_ = OpenFile(path, mode);
  if (!stream.file_) return std::nullopt;
  stream.original_size_ = stream.kept_size_ = FileSize(path).value_or(0);
  return stream;
}

std::optional<ByteStream> ByteStream::OpenForReading(const char* path) { return Open(path, "rb"); }

std::optional<ByteStream> ByteStream::OpenForUpdate(const char* path) {
  if (!FileSize(path)) {
    ByteStream stream;
    stream.missing_path_ = path;
    return stream;
  }
  std::optional<ByteStream> stream = Open(path, "r+b");
  // Bytes that a full disk refused must not linger in a buffer and land after the file has been restored.
  if (stream) std::setvbuf(stream->file_.get(), nullptr, _IONBF, 0);
  return stream;
}

size_t ByteStream::ReadOriginal(int64_t offset, std::span<uint8_t> target) {
  if (target.empty()) return 0;
  if (!file_) {
    CopyOverlap(0, borrowed_, offset, target);
    return target.size();
  }
  if (offset != file_position_ && std::fseek(file_.get(), offset, SEEK_SET) != 0) return 0;
  const size_t count = std::fread(target.data(), 1, target.size(), file_.get());
  file_position_ = offset + static_cast<int64_t>(count);
  return count;
}

size_t ByteStream::Read(std::span<uint8_t> target) noexcept {
  if (position_ >= size()) return 0;
  target = target.first(std::min<uint64_t>(target.size(), size() - position_));
  const size_t kept = std::clamp<int64_t>(kept_size_ - position_, 0, std::ssize(target));
  // If the file gives fewer bytes than expected, the read ends there, so that no patch or tail
  // byte follows a gap.
  if (const size_t found = ReadOriginal(position_, target.first(kept)); found < kept) target = target.first(found);
  // Patches lie in the order of writing, so the latest wins where they overlap.
  for (const Patch& patch : patches_) CopyOverlap(patch.offset, patch.bytes, position_, target);
  CopyOverlap(kept_size_, tail_, position_, target);
  position_ += std::ssize(target);
  return target.size();
}

Bytes ByteStream::ReadRange(int64_t offset, int64_t count) {
  if (offset < 0 || offset >= size() || count <= 0) return {};
  Bytes bytes(std::min(count, size() - offset));
  const int64_t position = std::exchange(position_, offset);
  bytes.resize(Read(bytes));
  position_ = position;
  return bytes;
}

void ByteStream::Write(ByteSpan bytes) {
  const int64_t end = position_ + std::ssize(bytes);
  if (position_ == size()) {
    tail_.insert(tail_.end(), bytes.begin(), bytes.end());
  } else {
    // With 100 kept bytes and no tail, 10 bytes written at 95 become a patch of 5 and a tail of 5.
    // After a seek beyond the end, the resize below fills the gap with zeros.
    const ByteSpan inside = bytes.first(std::clamp<int64_t>(kept_size_ - position_, 0, std::ssize(bytes)));
    if (!inside.empty()) patches_.push_back({position_, {inside.begin(), inside.end()}});
    if (end > size()) tail_.resize(end - kept_size_);
    CopyOverlap(position_, bytes, kept_size_, tail_);
  }
  position_ = end;
}

bool ByteStream::TryWrite(ByteSpan bytes) noexcept {
  try {
    Write(bytes);
  } catch (const std::exception&) {
    // This stays set, so later calls report failure too, even if their own bytes found room.
    out_of_memory_ = true;
  }
  return !out_of_memory_;
}

void ByteStream::CutAt(int64_t offset) { position_ = kept_size_ = std::clamp<int64_t>(offset, 0, kept_size_); }

ByteStream::Patch ByteStream::OriginalBytes(int64_t offset, int64_t count) {
  Bytes bytes(count);
  bytes.resize(ReadOriginal(offset, bytes));
  return {offset, std::move(bytes)};
}

bool ByteStream::WriteToFile(int64_t offset, ByteSpan bytes) {
  // Writing moves the file's own position, so the next read has to seek.
  file_position_ = -1;
  return bytes.empty() || (std::fseek(file_.get(), offset, SEEK_SET) == 0 &&
                           std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) == bytes.size());
}

// The file grows first, so that a full disk shows before any of its bytes has been replaced.
bool ByteStream::WriteChanges() {
  // With 100 original bytes, 60 kept and a tail of 70, replacing is 40: the last 30 tail bytes go
  // in at 100, then the first 40 at 60.
  const size_t replacing = std::min(size(), original_size_) - kept_size_;
  return WriteToFile(original_size_, written().subspan(replacing)) &&
         WriteToFile(kept_size_, written().first(replacing)) &&
         std::ranges::all_of(patches_, [&](const Patch& patch) { return WriteToFile(patch.offset, patch.bytes); }) &&
         (size() >= original_size_ || TruncateFile(file_.get(), size()).ok());
}

Status ByteStream::Commit() {
  if (missing_path_ != nullptr) return WriteWholeFile(missing_path_, tail_);
  // All old bytes are read before the first write, so even overlapping patches can be undone in
  // any order. Bytes beyond a shorter new end need no copy, as cutting them off comes last.
  Vector<Patch> undo;
  undo.push_back(OriginalBytes(kept_size_, std::min(size(), original_size_) - kept_size_));
  for (const Patch& patch : patches_) undo.push_back(OriginalBytes(patch.offset, Count(patch.bytes)));
  if (WriteChanges()) return CloseWrittenFile(std::move(file_));

  static_cast<void>(TruncateFile(file_.get(), original_size_));
  for (const Patch& patch : undo) WriteToFile(patch.offset, patch.bytes);
  return kWriteFailed;
}

Status ByteStream::SaveAs(const char* path) && {
  // Devices and pipes have no size, and nothing to keep.
  std::optional<ByteStream> old = FileSize(path) > 0 ? OpenForUpdate(path) : std::nullopt;
  if (!old) return WriteWholeFile(path, tail_);
  // Keeps none of the old content, but original_size_ still holds its length, so Commit can put it
  // back.
  old->CutAt(0);
  old->tail_ = std::move(tail_);
  return old->Commit();
}

// For 250 bytes and a buffer of 100, the first 100 are copied and length is 250, which tells the
// caller the size to provide.
Status DeliverToBuffer(ByteSpan bytes, std::span<uint8_t> buffer, int& length) {
  CopyOverlap(0, bytes, 0, buffer);
  length = Count(bytes);
  return bytes.size() <= buffer.size() ? kOk : kWriteFailed;
}

}  // namespace yelm
