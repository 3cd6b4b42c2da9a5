// The vocabulary of the operations string, and the attributes that its switches and values set.
#pragma once

#include <string_view>

#include "core/attribute_store.h"

namespace yelm {

// The tokens that bring inputs, settings or destinations. Their takers look for them.
inline constexpr PerFace<std::string_view> kLoadImageTokens{"_LoadFrontImage_", "_LoadBackImage_"};
inline constexpr PerFace<std::string_view> kSaveImageTokens{"_SaveFrontImage_", "_SaveBackImage_"};
inline constexpr PerFace<std::string_view> kExternalBarcodeTokens{"_ExternalBarcodeFront_", "_ExternalBarcodeBack_"};
inline constexpr PerFace<std::string_view> kExternalTextLinesTokens{"_ExternalTextLinesFront_",
                                                                    "_ExternalTextLinesBack_"};
inline constexpr PerFace<std::string_view> kExternalCornersTokens{"_ExternalCornersFront_", "_ExternalCornersBack_"};
inline constexpr PerFace<std::string_view> kExternalSidesTokens{"_ExternalTetragonSidesFront_",
                                                                "_ExternalTetragonSidesBack_"};
inline constexpr std::string_view kTokenFileToken = "_LoadOperationsStringTokensFromFile_";
inline constexpr std::string_view kSettingsFileToken = "_LoadSettingsFromFile_";
inline constexpr std::string_view kInlineSettingToken = "_LoadInlineSetting_";
inline constexpr std::string_view kSettingToken = "_LoadSetting_";
inline constexpr std::string_view kProcessIdToken = "_ProcessID_";

inline constexpr int kCameraDevice = 2;

// What the tokens say about the call as a whole.
struct CallOptions {
  bool duplex = false;
  bool camera = false;
  bool preview = false;
  bool preview_outline = false;
};

// Stores what the switch and value tokens ask for. `options` comes with `duplex` set. A token that is refused is
// named in `refused`.
Status ApplyTokens(std::string_view operations, AttributeStore& store, CallOptions& options, String& refused);

// The make or model of a camera as its token carries it: the text up to the next "_", at most 63 characters, without
// the blanks, commas and line breaks that may stand between two tokens.
std::string_view DeviceName(std::string_view text);

// Whether a word would become a token between two underscores.
bool SpellsTokenName(std::string_view word);

}  // namespace yelm
