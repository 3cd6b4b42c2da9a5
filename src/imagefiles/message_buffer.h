#pragma once

#include <span>
#include <string_view>

namespace yelm {

// A caller's terminated text, to which the codecs add their errors and warnings. It never allocates, so it may be used
// inside a codec's callbacks. Without a buffer it swallows everything.
class MessageBuffer {
 public:
  MessageBuffer() = default;
  explicit MessageBuffer(std::span<char> buffer) : buffer_(buffer) {}

  std::string_view text() const;
  // Adds a text once, however often it is raised. When room runs out, a marker says that there was more.
  void AppendMessage(std::string_view message) const;
  void AppendIfFits(std::string_view message) const;
  void Clear() const;

 private:
  std::span<char> buffer_;
};

}  // namespace yelm
