#pragma once

#include "core/attribute_store.h"

namespace yelm {

inline constexpr std::string_view kBlankDeletionKey = "WZT.Blank.Page.Deletion.Enable";
inline constexpr std::string_view kBlankDetectOnlyKey = "WZT.Blank.Page.Detect.Only";
inline constexpr std::string_view kIsBlankKey = "WZT.Blank.Page.Is.Blank";

namespace CBlkPage {

// A host that has judged the page itself is overruled when the settings differ from those of the previous test, which
// are remembered from call to call. Only the first test after a change sees it.
bool GetYRMEnableFromAttributeStore(AttributeStore& store);

// Marks each face of the sheet as blank or not. Dropping a blank one is left to the caller.
Status YRM_ProcessProc(AttributeStore& store);

}  // namespace CBlkPage
}  // namespace yelm
