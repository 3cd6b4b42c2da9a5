#pragma once

#include "core/attribute_store.h"

// Chooses colour or bitonal output for each face. The first call of a page does both faces.
namespace yelm::CColrDet {

Status YRM_ProcessProc(AttributeStore& store);

}  // namespace yelm::CColrDet
