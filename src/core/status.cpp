/*
 * Turns failures in the modules' numbering into the caller's by searching a table of pairs.
 */
#include "core/status.h"

namespace yelm {
namespace {

struct CodeMapping {
  int module_code;
  int status_code;
};

constexpr CodeMapping kErrorCodeTable[] = {
    {-1, -101},  {-7, -13},   {-9, -1},   {-12, -8},   {-13, -11},  {-16, -23},    {-24, -9},     {-26, -16},
    {-47, -104}, {-49, -5},   {-57, -3},  {-67, -3},   {-68, -103}, {-95, -4},     {-108, -102},  {-134, -17},
    {-136, -12}, {-144, -14}, {-148, -6}, {-155, -10}, {-183, -2},  {-255, -1000}, {-319, -1001}, {-1005, -1005},
};

}  // namespace

Status MapModuleErrorCode(Status status) {
  if (status.ok() || !status.module_numbering_) return status;
  for (const CodeMapping& mapping : kErrorCodeTable) {
    // The new Status has no module mark, so a second translation leaves it alone. For example,
    // kInvalidSetting goes from -24 to -9.
    if (mapping.module_code == status.code()) return Status{mapping.status_code};
  }
  return kDegenerate;
}

int ReturnError(int code) { return code; }

}  // namespace yelm
