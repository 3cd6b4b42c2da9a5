/*
 * Adds messages to a terminated text in a buffer that the caller owns. The text is the only state,
 * so each append finds its end anew.
 */
#include "imagefiles/message_buffer.h"

#include <cstring>

#include "core/text.h"

namespace yelm {

std::string_view MessageBuffer::text() const {
  if (buffer_.empty()) return {};
  return {buffer_.data(), strnlen(buffer_.data(), buffer_.size())};
}

void MessageBuffer::AppendMessage(std::string_view message) const {
  constexpr std::string_view kMarker = " and more ...\n";
  constexpr size_t kMarkerBytes = kMarker.size() + 1;
  const std::string_view present = text();
  if (Contains(present, message)) return;
  // The marker's 15 bytes stay reserved: with 60 of 100 bytes used, a message of 24 fits and one
  // of 25 brings the marker instead.
  if (present.size() + message.size() + kMarkerBytes < buffer_.size()) {
    AppendIfFits(message);
  } else if (present.size() + kMarkerBytes < buffer_.size() && !Contains(present, kMarker)) {
    AppendIfFits(kMarker);
  }
}

void MessageBuffer::AppendIfFits(std::string_view message) const {
  const size_t used = text().size();
  if (used + message.size() < buffer_.size()) CopyText(buffer_.subspan(used), message);
}

void MessageBuffer::Clear() const { CopyText(buffer_, ""); }

}  // namespace yelm
