#pragma once

#include <optional>
#include <string_view>

#include "core/containers.h"
#include "core/platform.h"
#include "core/text.h"

namespace yelm {

// What every codec and document writer reads and writes through: a file, borrowed bytes or, at first, nothing.
//
// Whatever is written stays in memory, where later reads see it, and reaches a file only with Commit. So a writer that
// fails half way has damaged nothing, and adding to a long file costs only the memory of the addition.
class ByteStream {
 public:
  ByteStream() = default;
  explicit ByteStream(ByteSpan bytes) : borrowed_(bytes), original_size_(Count(bytes)), kept_size_(original_size_) {}
  static std::optional<ByteStream> OpenForReading(const char* path);
  // A missing file counts as empty, and is created by Commit. The path must outlive the stream.
  static std::optional<ByteStream> OpenForUpdate(const char* path);

  bool has_file() const { return file_ != nullptr; }
  int64_t size() const { return kept_size_ + Count(tail_); }
  int64_t position() const { return position_; }
  void Seek(int64_t position) { position_ = std::max<int64_t>(position, 0); }

  // Gives the number of bytes that were there.
  size_t Read(std::span<uint8_t> target) noexcept;
  bool ReadAll(std::span<uint8_t> target) noexcept { return Read(target) == target.size(); }
  // The part of the range that exists. The position stays.
  Bytes ReadRange(int64_t offset, int64_t count);

  void Write(ByteSpan bytes);
  void Write(std::string_view text) { Write(AsBytes(text)); }
  // For a codec's callbacks, through which nothing may be thrown.
  bool TryWrite(ByteSpan bytes) noexcept;
  bool out_of_memory() const { return out_of_memory_; }
  void Reserve(size_t bytes) { tail_.reserve(tail_.size() + bytes); }
  // Drops everything from `offset` on and goes there. Only before anything has been written beyond it.
  void CutAt(int64_t offset);

  // Puts all changes into the file, or none.
  Status Commit();

  // These three are for a stream that started empty. A file that cannot be replaced whole stays as it was.
  Status SaveAs(const char* path) &&;
  ByteSpan written() const { return tail_; }
  Bytes TakeWritten() && { return std::move(tail_); }

 private:
  struct Patch {
    int64_t offset;
    Bytes bytes;
  };

  static std::optional<ByteStream> Open(const char* path, const char* mode);
  size_t ReadOriginal(int64_t offset, std::span<uint8_t> target);
  Patch OriginalBytes(int64_t offset, int64_t count);
  bool WriteToFile(int64_t offset, ByteSpan bytes);
  bool WriteChanges();

  File file_;
  const char* missing_path_ = nullptr;
  int64_t file_position_ = -1;
  ByteSpan borrowed_;
  int64_t original_size_ = 0;

  int64_t kept_size_ = 0;  // of the original bytes, which the tail follows
  Vector<Patch> patches_;  // within the kept bytes
  Bytes tail_;
  int64_t position_ = 0;
  bool out_of_memory_ = false;
};

// Copies what fits and reports the whole length; kWriteFailed when that is not all.
Status DeliverToBuffer(ByteSpan bytes, std::span<uint8_t> buffer, int& length);

}  // namespace yelm
