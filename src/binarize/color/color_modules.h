// The modules that change the colours of a page in place.
#pragma once

#include "core/attribute_store.h"

namespace yelm {

// Applies a colour profile.
namespace CColorCorr {
Status YRM_ProcessProc(AttributeStore& store);
}

// Removes the coloured print of a form.
namespace CColrDrp {
Status YRM_ProcessProc(AttributeStore& store);
}

// Lightens or darkens.
namespace CColorAdj {
Status YRM_ProcessProc(AttributeStore& store);
}

// Makes the paper one colour.
namespace CBleach {
Status YRM_ProcessProc(AttributeStore& store);
}

}  // namespace yelm
