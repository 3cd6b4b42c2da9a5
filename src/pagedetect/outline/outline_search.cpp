/*
 * Picks one of three ways to an outline: geometry given in the settings, a search in a bitonal
 * image, or a search in grey, colour or edge map levels. Each search first obtains its working
 * image, making one if needed, then marks the streak columns in the boundary, and then looks for
 * edges. The streaks must come before the edges because the edge search receives the boundary with
 * those columns in it.
 */
#include "pagedetect/outline/outline_search.h"

#include "imaging/filters/background_maps.h"
#include "pagedetect/background/background_model.h"
#include "pagedetect/edges/bitonal_edges.h"
#include "pagedetect/outline/color_edge_stage.h"
#include "pagedetect/outline/external_geometry.h"
#include "pagedetect/outline/surroundings.h"
#include "pagedetect/page_image/bitonal_work_image.h"
#include "pagedetect/side_frame.h"
#include "pagedetect/streaks/bitonal_streaks.h"
#include "pagedetect/streaks/streak_columns.h"
#include "pagegeom/outline/rotated_rect.h"

namespace yelm {
namespace {

// Only the streaks that stand out from the backing can be taken for edges.
StreakColumns FindBitonalStreakColumns(const StreakSettings& settings, ImageView image, ImageView bitonal,
                                       int backing) {
  Bytes flags(bitonal.width());
  if (settings.look_for_streaks) {
    Vector<StreakRecord> streaks = FindBitonalStreaks(bitonal, settings.perc_packed_height_for_streak);
    DropColourEdgeStreaks(image, bitonal, settings, streaks);
    for (const StreakRecord& streak : streaks) {
      // A light streak counts on a dark backing and a dark one on a light backing. Its neighbours
      // are flagged too, so a streak at column 10 sets 9, 10 and 11. The limits on `x` keep those
      // three writes inside the row.
      const bool stands_out = streak.is_light() != (backing > BackgroundThresholds::kUndecided);
      if (stands_out && streak.x > 1 && streak.x < bitonal.width() - 1) std::fill_n(&flags[streak.x - 1], 3, 1);
    }
  }
  return {flags, flags, flags};
}

// An empty `made` means that the input was bitonal already, and this decides both the image and
// the backing used below.
Status SearchBitonal(const PageDetectSettings& settings, SheetFace& face, DetectedPage& detected) {
  const ImageView image = face.image;
  Image made;
  if (!image.is_bitonal()) {
    YELM_ASSIGN(made, MakeBitonalWorkImage(settings, image));
  }
  const ImageView bitonal = made.empty() ? image : made;
  // A made image is searched against a white backing. For an image that came in bitonal the
  // scanner's median is used, so the results must hold it before this call.
  const int backing = made.empty() ? face.results.scanner_bkg.median[kBlue] : kWhite;
  detected.boundary.streak_columns = FindBitonalStreakColumns(settings.streaks, image, bitonal, backing);
  // This follows the streak search, so the marks it puts in the image have no part in finding
  // streaks.
  if (!made.empty()) MarkForegroundNearBorders(settings, image, made);
  FindPageEdgesBitonal(bitonal, settings, backing, face.results.deskew, detected.page, detected.boundary);
  detected.outline = detected.page;
  return kOk;
}

Status SearchColorGray(const PageDetectSettings& settings, ImageView edge_map, SheetFace& face,
                       DetectedPage& detected) {
  const bool uses_edge_map = settings.use_image == WorkImage::kEdgeMap;
  // Declared outside the branch because `edge_map` and `work` may refer to its pixels until the
  // search returns.
  Image made;
  if (uses_edge_map && edge_map.empty()) {
    const BackgroundThresholds& backing = settings.background.original;
    YELM_ASSIGN(made, ComputeEdgeMap(face.image, {backing.dark, backing.bright}));
    edge_map = made;
  }
  const ImageView work = uses_edge_map ? edge_map : face.image;
  // The model is built from the very image that is searched, so its levels can be compared with
  // that image's pixels.
  const BackgroundColourStats model = BuildBackgroundColourModel(work, uses_edge_map, settings);
  if (settings.streaks.look_for_streaks) detected.boundary.streak_columns = FindStreakColumns(work, settings, model);
  return FindPageEdgesColorGray(work, settings, model, face.results, detected);
}

}  // namespace

// A bitonal input goes this way whatever the settings say. Another image does so when they ask for
// it, unless its page is already deskewed and cropped.
bool SearchesBitonalImage(const PageDetectSettings& settings, ImageView image) {
  return image.is_bitonal() ||
         (settings.use_image == WorkImage::kBitonal && !settings.page_already_deskewed_and_cropped);
}

bool IsTooSmallToSearch(const PageDetectSettings& settings, Size image) {
  const bool scans_levels = settings.use_image != WorkImage::kBitonal && !settings.external.is_given();
  // A scan of levels may need the wider margins of `SearchMargins`. The bitonal setting and a
  // given outline need just the offsets.
  const Rect searched = InsideMargins(image, scans_levels ? SearchMargins(settings) : settings.offsets);
  return std::min(searched.width(), searched.height()) < kMinPageExtent;
}

Status FindPageOutline(const PageDetectSettings& settings, ImageView edge_map, SheetFace& face,
                       DetectedPage& detected) {
  const ExternalGeometrySettings& external = settings.external;
  const bool bitonal = SearchesBitonalImage(settings, face.image);
  // For a grey or colour search, corners and sides together are refused as contradictory. On the
  // bitonal way they pass, and the corners are then used.
  if (!bitonal && external.use_external_page_corners && external.use_external_tetragon_sides) return kBadOutline;
  if (external.is_given()) return FindPageFromExternalGeometry(face.image.size(), settings, face.results, detected);
  return bitonal ? SearchBitonal(settings, face, detected) : SearchColorGray(settings, edge_map, face, detected);
}

}  // namespace yelm
