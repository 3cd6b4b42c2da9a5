// Detects made-up pages of odd sizes and resolutions under odd settings.
#include <climits>
#include <cstdint>
#include <string>

#include "choices.h"
#include "imaging/geometry/tetragon.h"
#include "pagedetect/page_detect_module.h"
#include "support/pages.h"

namespace yelm {
namespace {

// Keys stored without the module prefix, unlike the two lists below.
constexpr const char* kHostSwitches[] = {"auto_crop", "auto_deskew", "auto_deskew_content", "auto_deskew_edges",
                                         "CSBkgFil.Enable"};
constexpr const char* kSwitches[] = {"do_rectangularization_detection",
                                     "do_rectangularization",
                                     "try_parabolic_fit",
                                     "Local_Bkg_Search",
                                     "double_bkg_check",
                                     "choose_bkg_check",
                                     "Remove_Shadows",
                                     "Remove_Small_Tabs",
                                     "correct_illumination",
                                     "stretch_brightness",
                                     "estimate_dpi",
                                     "do_blur_check",
                                     "keep_filler_if_no_crop",
                                     "correct_left",
                                     "correct_top",
                                     "use_org_dpi_for_barcodes",
                                     "prorate_error_sum_thr_bkg_variability",
                                     "rectangularize_curvature"};
// Settings given a value from kValues. A run draws from this list at most 11 times, so most names
// stay unset.
constexpr const char* kNumbers[] = {"use_image",
                                    "Device_Type",
                                    "offsets.left",
                                    "offsets.bottom",
                                    "step_black_bkg",
                                    "step_white_bkg",
                                    "min_num_lms_edges",
                                    "min_page_rect_support",
                                    "page_rect_conf",
                                    "Phone_Camera_Margin",
                                    "thr_crop_crop",
                                    "dx",
                                    "dy",
                                    "Shadow_Dist",
                                    "Shadow_Step",
                                    "dist_bkg_check",
                                    "step_bkg_check",
                                    "corner_mask_rad",
                                    "filler_variability",
                                    "correct_width",
                                    "correct_height",
                                    "min_ok_crop_confidence",
                                    "min_ok_skew_confidence",
                                    "min_valid_dpi",
                                    "scale_image_down",
                                    "scale_down_factor",
                                    "determine_scaling_factor",
                                    "minimum_dpi",
                                    "do_scale_to_dpi",
                                    "scaled_bw_image_dpi",
                                    "convert_to_gray",
                                    "document_size",
                                    "do_preview",
                                    "Blur_Illum_Step_In_Dist",
                                    "percent_correct_illumination",
                                    "trust_front_side",
                                    "trust_back_side",
                                    "rectangularize_projective",
                                    "page_already_deskewed_and_cropped",
                                    "stats_bkg_corner_samples",
                                    "num_lines_check_streaks",
                                    "min_num_edge_neighbors_black_bkg",
                                    "remove_mid_top_bottom_edges"};
// Listing 1 three times favours it; 32767, -1 and INT_MAX probe limits, signs and overflow.
constexpr int kValues[] = {0, 1, 1, 1, 2, 3, 7, 30, 61, 200, 1000, 32767, -1, INT_MAX};
// The two axes are drawn separately, so a sheet can claim 72 by 5000 dpi.
constexpr int kResolutions[] = {1, 19, 72, 72, 100, 100, 200, 300, 5000, INT_MAX};

// Paints one four-cornered page on a plain grey sheet. The order of the draws is the input format:
// adding or moving one gives the later bytes another meaning, so saved inputs no longer build the
// same case.
Image MakeSheet(Choices& choose) {
  // Braced initialisers run left to right, which fixes width before height. A byte of 0 to 255
  // gives an odd side of 1 to 511 pixels.
  const Size size{1 + 2 * choose.Byte(), 1 + 2 * choose.Byte()};
  const Resolution resolution{choose.Among(kResolutions), choose.Among(kResolutions)};
  Image image(size, PixelFormat::kGray, resolution, static_cast<uint8_t>(choose.Byte()));
  Tetragon page = ImageCorners(size);
  const Point centre = CentreOf(page);
  for (const Corner corner : kCorners) {
    const Point from_centre = page.*corner - centre;
    // Each coordinate is scaled about the centre by (100 + byte) / 330: byte 0 gives 0.30, 230
    // leaves it in place, and 255 gives 1.08, just outside the sheet. Separate factors make the
    // outline irregular.
    page.*corner = centre + Point{from_centre.x * (100 + choose.Byte()), from_centre.y * (100 + choose.Byte())} / 330;
  }
  // Nothing keeps this level apart from the background's, so the page can be faint or invisible.
  const auto paper = static_cast<uint8_t>(choose.Byte());
  for (int y = 0; y < size.height; ++y) {
    // Corners can lie beyond the sheet, so the row's span is cut to the image's columns before
    // painting.
    const Span span = GetTetragonRowSpan(page, y).ClippedTo(image.bounds().columns());
    test::FillBox(image, {span.first, y, span.last, y}, {paper, paper, paper});
  }
  // Noise goes in while the sheet is still grey, before the conversion to one of four formats.
  test::AddNoise(image, choose.Among(std::array{0, 0, 2, 2, 40}));
  return test::InFormat(image, static_cast<PixelFormat>(choose.Byte() % 4));
}

// MakeSheet takes the choices by reference, so the back sheet and the settings continue from the
// bytes that the front sheet left.
void Detect(Choices choose) {
  AttributeStore store;
  store.SetPageImage(Face::kFront, MakeSheet(choose));
  // About one run in three has a back side too.
  if (choose.Byte() % 3 == 1) store.SetPageImage(Face::kBack, MakeSheet(choose));
  const std::string module = "CSkewDetect.";
  for (const char* key : kHostSwitches) store.SetIntAttribute(Bag::kCommon, key, choose.Byte() % 2);
  for (const char* key : kSwitches) store.SetIntAttribute(Bag::kCommon, module + key, choose.Byte() % 2);
  // Draws 0 to 11 settings. A name can come up twice.
  for (int count = choose.Byte() % 12; count > 0; --count) {
    const std::string key = module + choose.Among(kNumbers);
    store.SetIntAttribute(Bag::kCommon, key, choose.Among(kValues));
  }
  store.SetCurrentSide(Face::kFront);
  // The status is dropped because refusing a strange page is a valid outcome; a run fails only by
  // crashing or tripping a sanitizer.
  static_cast<void>(CSkewDetect::YRM_ProcessProc(store));
}

}  // namespace
}  // namespace yelm

// The store is local to Detect, so its settings do not carry over to the next input in the same
// process.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  yelm::Detect(yelm::Choices({data, size}));
  return 0;
}
