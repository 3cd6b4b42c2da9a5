#pragma once

#include <concepts>
#include <optional>
#include <utility>

#include "yelm/yelm.h"

namespace yelm {

// Success (0 or above) or the reason for a failure (below 0). Lack of memory is not passed around as a status: it
// unwinds to the guard of the export.
class [[nodiscard]] Status {
 public:
  constexpr Status() = default;
  constexpr explicit Status(int code) : code_(code) {}

  constexpr bool ok() const { return code_ >= 0; }
  constexpr int code() const { return code_; }
  constexpr bool operator==(const Status& other) const { return code_ == other.code_; }

  // A code of the modules' own numbering, which means something else to the caller; see MapModuleErrorCode.
  friend constexpr Status ModuleCode(int code);
  friend Status MapModuleErrorCode(Status status);

 private:
  int code_ = 0;
  bool module_numbering_ = false;
};

constexpr Status ModuleCode(int code) {
  Status status{code};
  status.module_numbering_ = true;
  return status;
}

// Translates a failure made with ModuleCode into the caller's numbering. Every other status is in the caller's
// numbering already and passes unchanged, so a module can hand on what an algorithm answered, and translating twice
// changes nothing more.
Status MapModuleErrorCode(Status status);

// Brings a failure into the caller's numbering where a module leaves it.
inline Status Unmapped(Status status) { return MapModuleErrorCode(status); }

// Every failure passes through here on its way to the caller: the place for a breakpoint.
int ReturnError(int code);

inline constexpr Status kOk{YELM_OK};
inline constexpr Status kOutOfMemory{YELM_ERROR_OUT_OF_MEMORY};
inline constexpr Status kCannotOpen{YELM_ERROR_CANNOT_OPEN};
inline constexpr Status kBadResolution{YELM_ERROR_BAD_RESOLUTION};
inline constexpr Status kBadSize{YELM_ERROR_BAD_SIZE};
inline constexpr Status kStrideTooSmall{YELM_ERROR_STRIDE_TOO_SMALL};
inline constexpr Status kBadPixelFormat{YELM_ERROR_PIXEL_FORMAT};
inline constexpr Status kBufferTooSmall{YELM_ERROR_BUFFER_TOO_SMALL};
inline constexpr Status kBadFile{YELM_ERROR_BAD_FILE};
inline constexpr Status kInvalidParameter{YELM_ERROR_INVALID_PARAMETER};
inline constexpr Status kDegenerate{YELM_ERROR_DEGENERATE};
inline constexpr Status kWriteFailed{YELM_ERROR_WRITE_FAILED};
inline constexpr Status kUnsupported{YELM_ERROR_UNSUPPORTED};
inline constexpr Status kNoSuchPage{YELM_ERROR_NO_SUCH_PAGE};
inline constexpr Status kMalformed{YELM_ERROR_MALFORMED};
inline constexpr Status kCannotAppend{YELM_ERROR_CANNOT_APPEND};
inline constexpr Status kBadDocument{YELM_ERROR_BAD_DOCUMENT};
inline constexpr Status kEncrypted{YELM_ERROR_ENCRYPTED};
inline constexpr Status kBadNetwork{YELM_ERROR_BAD_NETWORK};
inline constexpr Status kBadMetadata{YELM_ERROR_BAD_METADATA};
inline constexpr Status kLabelNotFound{YELM_ERROR_LABEL_NOT_FOUND};
inline constexpr Status kNullPointer{YELM_ERROR_NULL_POINTER};
inline constexpr Status kAborted{YELM_ERROR_ABORTED};
inline constexpr Status kBadText{YELM_ERROR_BAD_TEXT};
inline constexpr Status kBadOperation{YELM_ERROR_BAD_OPERATION};
inline constexpr Status kBadIni{YELM_ERROR_BAD_INI};
inline constexpr Status kBadXml{YELM_ERROR_BAD_XML};
inline constexpr Status kBadJson{YELM_ERROR_BAD_JSON};
inline constexpr Status kNotInitialised{YELM_ERROR_NOT_INITIALISED};

// In the modules' numbering; the caller sees kInvalidParameter.
inline constexpr Status kInvalidSetting = ModuleCode(-24);

// A value, or the failure that kept it from being made.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(Status failure) : status_(failure) {}
  Result(const T& value) : value_(value) {}
  Result(T&& value) : value_(std::move(value)) {}

  bool ok() const { return value_.has_value(); }
  Status status() const { return status_; }

  T& operator*() & { return *value_; }
  const T& operator*() const& { return *value_; }
  T operator*() && { return *std::move(value_); }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

 private:
  Status status_;
  std::optional<T> value_;
};

}  // namespace yelm

// Returns from the enclosing function when `expression`, a Status, is a failure.
#define YELM_TRY(...)                                                                         \
  do {                                                                                        \
    if (const ::yelm::Status yelm_tried = (__VA_ARGS__); !yelm_tried.ok()) return yelm_tried; \
  } while (false)

// Takes the value out of a Result, or returns its failure: YELM_ASSIGN(const Image half, HalveImage(page));
#define YELM_ASSIGN(target, ...) YELM_ASSIGN_THROUGH(YELM_JOIN(yelm_result_, __LINE__), target, __VA_ARGS__)
#define YELM_ASSIGN_THROUGH(result, target, ...) \
  auto result = (__VA_ARGS__);                   \
  if (!result.ok()) return result.status();      \
  target = *std::move(result)
#define YELM_JOIN(first, second) YELM_JOIN_EXPANDED(first, second)
#define YELM_JOIN_EXPANDED(first, second) first##second
