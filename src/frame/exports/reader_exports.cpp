/*
 * Reads the machine-readable zone or the cheque data from one image, each with its reader's
 * default settings.
 */
#include "core/export_guard.h"
#include "readers/cheque_reader.h"
#include "readers/mrz/mrz_reader.h"
#include "yelm/yelm.h"

using namespace yelm;

int YELM_CALL YELM_GetMRZInfo(ImageRecord image, MrzResult* result) {
  return Exported([&]() -> Status {
    YELM_TRY(Required(result));
    YELM_ASSIGN(const ImageView page, Checked(image));
    return ReadMrzInfo(page, SetMrzReaderDefaults(), *result);
  });
}

int YELM_CALL YELM_GetCheckInfo(ImageRecord image, ChequeResult* result) {
  return Exported([&]() -> Status {
    YELM_TRY(Required(result));
    YELM_ASSIGN(const ImageView page, Checked(image));
    // Only the status is returned; the reading reaches the caller through result.
    return ReadChequeInfo(page, SetChequeReaderDefaults(), *result).status();
  });
}
