// Results that the caller already has and hands in through the operations string.
#pragma once

#include <string_view>

#include "core/attribute_store.h"

namespace yelm {

// These two cut what they take out of the string, so that the texts in it cannot act as tokens. They tell whether
// there was anything. These three name a token that they refuse in `refused`.
Result<bool> TakeExternalBarcodes(AttributeStore& store, String& operations, String& refused);
Result<bool> TakeExternalTextLines(AttributeStore& store, String& operations, String& refused);

Status StoreExternalPageGeometry(AttributeStore& store, std::string_view operations, Face face, String& refused);

// From "count,label,left,top,right,bottom,label,...".
Status StoreExtractedFields(AttributeStore& store, std::string_view list);

}  // namespace yelm
