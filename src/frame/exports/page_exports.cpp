/*
 * Exposes page processing to C callers. The extended call gathers its loose arguments into one
 * request for ProcessPage, and on failure writes the error into the caller's report; the shorter
 * call forwards to it.
 */
#include "core/export_guard.h"
#include "frame/page_call.h"
#include "yelm/yelm.h"

using namespace yelm;

int YELM_CALL YELM_ProcessPageEx(const char* operations, char* report, int report_capacity,
                                 const ImageRecord* front_input, ImageRecord* front_output, ImageRecord* index_output,
                                 const ImageRecord* back_input, ImageRecord* back_output, ImageRecord* unused,
                                 ProgressCallback progress, intptr_t progress_data, const volatile int* abort_flag) {
  // These two outputs are initialised before the first check that can return, so they are in a
  // defined state even when a pointer is refused.
  YELM_InitImage(index_output);
  YELM_InitImage(unused);
  // Checked outside Exported, because the failure path below writes into the report and needs it
  // to exist.
  if (!Required(operations, report).ok()) return ReturnError(kNullPointer.code());
  const std::span<char> text(report, std::max(report_capacity, 0));
  // Lives outside the lambda, so that what ProcessPage refused is still known when the failure is
  // reported.
  String refused;
  const int code = Exported([&] {
    return ProcessPage({.operations = operations,
                        .report = text,
                        .inputs = {front_input, back_input},
                        .outputs = {front_output, back_output},
                        .index_output = index_output,
                        .hooks = {progress, progress_data, abort_flag}},
                       refused);
  });
  // The report itself is what did not fit.
  if (code < 0 && code != YELM_ERROR_BUFFER_TOO_SMALL) ReportFailure(text, code, refused);
  return code;
}

int YELM_CALL YELM_ProcessPage(const char* operations, char* report, int report_capacity,
                               const ImageRecord* front_input, ImageRecord* front_output, ImageRecord* index_output,
                               const ImageRecord* back_input, ImageRecord* back_output, ImageRecord* unused,
                               ProgressCallback progress, intptr_t progress_data) {
  // The null stands for the abort flag, which this signature lacks.
  return YELM_ProcessPageEx(operations, report, report_capacity, front_input, front_output, index_output, back_input,
                            back_output, unused, progress, progress_data, nullptr);
}

int YELM_CALL YELM_ConvertImageStreamToCompressedPdfStream(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                                           int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                                           int32_t, int32_t, int32_t, int32_t, int32_t) {
  // The entry point accepts the call but does no work, whatever its arguments.
  return Exported([] { return kUnsupported; });
}
