// The module that reads the text lines found on a page.
#pragma once

#include "core/attribute_store.h"
#include "text/recognition/line_recognizer.h"

namespace yelm::CRecText {

bool GetYRMEnableFromAttributeStore(const AttributeStore& store);
// Also stores the field template and the network index with which the text lines are completed when they are loaded.
Result<RecTextSettings> YRM_LoadSettings(AttributeStore& store, Bag bag);
Status YRM_ProcessProc(AttributeStore& store);

}  // namespace yelm::CRecText
