#pragma once

#include "core/attribute_store.h"

// Adds the hand print and signatures of a bitonal page to its text lines.
namespace yelm::CDetectMpHp {

Status YRM_ProcessProc(AttributeStore& store);

}  // namespace yelm::CDetectMpHp
