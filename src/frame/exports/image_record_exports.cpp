/*
 * Creates, clears and frees image records for C callers; a created record owns its pixels until it
 * is released.
 */
#include "core/export_guard.h"
#include "core/image.h"
#include "yelm/yelm.h"

using namespace yelm;

int YELM_CALL YELM_CreateImage(ImageRecord* image, int bits, int channels, int width, int height, int x_dpi, int y_dpi,
                               int /*zero_fill*/) {
  return Exported([&] {
    YELM_TRY(Required(image));
    // Cleared before the creation that may fail, so an error leaves no stale fields behind.
    ClearImageRecord(*image);
    YELM_ASSIGN(Image created, CreateImageRecord(bits, channels, {width, height}, {x_dpi, y_dpi}));
    *image = std::move(created).Release();
    return kOk;
  });
}

ImageRecord* YELM_CALL YELM_InitImage(ImageRecord* image) {
  if (image != nullptr) ClearImageRecord(*image);
  return image;
}

void YELM_CALL YELM_ReleaseImage(ImageRecord* image) {
  if (image != nullptr) FreeImageRecord(*image);
}
