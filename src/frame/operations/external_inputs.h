// Results that the caller already has and hands in through the operations string.
#pragma once

#include <string_view>

#include "core/attribute_store.h"

namespace yelm {

// These two cut what they take out of the string, so that the texts in it cannot act as tokens. They tell whether
// there was anything.
Result<bool> TakeExternalBarcodes(AttributeStore& store, String& operations);
Result<bool> TakeExternalTextLines(AttributeStore& store, String& operations);

Status StoreExternalPageGeometry(AttributeStore& store, std::string_view operations, Face face);

// From "count,label,left,top,right,bottom,label,...".
Status StoreExtractedFields(AttributeStore& store, std::string_view list);

}  // namespace yelm
