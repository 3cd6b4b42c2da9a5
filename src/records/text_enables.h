// Whether the modules that read text will run on the current face. Binarization must know, to prepare their image.
#pragma once

#include "core/attribute_store.h"

namespace yelm {

namespace CFindText {
bool GetYRMEnableFromAttributeStore(const AttributeStore& store);
}

namespace CDetectMpHp {
bool GetYRMEnableFromAttributeStore(const AttributeStore& store);
}

namespace CZoneExtract {
bool GetYRMEnableFromAttributeStore(const AttributeStore& store);
}

}  // namespace yelm
