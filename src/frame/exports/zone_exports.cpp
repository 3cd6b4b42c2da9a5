/*
 * Writes BRAQ descriptions and builds zone descriptions from C arguments. Both entry points check
 * the pointers they need and pack the loose arguments into one structure for the writer or
 * builder.
 */
#include "core/export_guard.h"
#include "frame/operations/tokens.h"
#include "yelm/yelm.h"
#include "zones/braq/braq_writer.h"
#include "zones/learning/zone_builder.h"

using namespace yelm;

int YELM_CALL YELM_CreateBRAQ(char* buffer, int* size, const char* path, const char* image_name, ImageRecord image,
                              const char* text_lines, int /*unread*/, int machine_print, int hand_print) {
  return Exported([&] {
    YELM_TRY(Required(image_name, text_lines));
    // Only the size is taken from the image here, so a record without pixels will do. The print
    // flags count as set only when they are exactly 1.
    const BRAQSource source{image_name, {image.width, image.height}, text_lines, machine_print == 1, hand_print == 1};
    // The destinations have a fixed priority: the buffer, then the path, then a place beside the
    // image. With none of them, and no rows in the image, the call succeeds without writing.
    if (buffer != nullptr) {
      YELM_TRY(Required(size));
      return WriteBRAQToBuffer(source, buffer, *size);
    }
    if (path != nullptr) return WriteBRAQToFile(source, path);
    return image.rows != nullptr ? WriteBRAQBesideImage(source) : kOk;
  });
}

int YELM_CALL YELM_CreateXMLZoneDescription(char* report, int report_capacity, const char* documents,
                                            const char* image_names, char* find_text_operations, int* find_text_size,
                                            char* zone_operations, int* zone_size, int /*unread*/) {
  return Exported([&] {
    YELM_TRY(Required(documents, image_names, find_text_operations, find_text_size, zone_operations, zone_size));
    // The report is the one optional text here: a null pointer or a negative capacity becomes an
    // empty span.
    return BuildZoneDescription({documents,
                                 image_names,
                                 std::span(report, report != nullptr ? std::max(report_capacity, 0) : 0),
                                 {find_text_operations, *find_text_size},
                                 {zone_operations, *zone_size},
                                 SpellsTokenName});
  });
}
