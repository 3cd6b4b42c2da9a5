#include "core/export_guard.h"
#include "yelm/yelm.h"
#include "zones/braq/braq_writer.h"

using namespace yelm;

int YELM_CALL YELM_CreateBRAQ(char* buffer, int* size, const char* path, const char* image_name, ImageRecord image,
                              const char* text_lines, int /*unread*/, int machine_print, int hand_print) {
  return Exported([&] {
    YELM_TRY(Required(image_name, text_lines));
    const BRAQSource source{image_name, {image.width, image.height}, text_lines, machine_print == 1, hand_print == 1};
    if (buffer != nullptr) {
      YELM_TRY(Required(size));
      return WriteBRAQToBuffer(source, buffer, *size);
    }
    if (path != nullptr) return WriteBRAQToFile(source, path);
    return image.rows != nullptr ? WriteBRAQBesideImage(source) : kOk;
  });
}
