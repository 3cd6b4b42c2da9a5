// What page detection found out about one face of the sheet. It is kept in the face's side bag.
#pragma once

#include "core/attribute_store.h"
#include "core/image.h"
#include "imaging/geometry/tetragon_sides.h"

namespace yelm {

// The scanner's backing around the page. A grey image's levels stand in all three channels.
struct ScannerBkgInfo {
  bool filled = false;  // not stored
  int Scanner_Bkg_Bitdepth = 0;
  int Scanner_Bkg_Num = 0;  // samples
  Bgr min{};
  Bgr median{};
  Bgr max{};
  bool Scanner_Bkg_Is_Black = false;
};

inline constexpr int kDeskewByShears = 1;
inline constexpr int kDeskewByRotation = 2;

// How to turn and shift the image so that the page fills it. Angles are degrees, confidences percent.
struct RotatedRect {
  bool found = false;          // not stored
  bool use_alt_angle = false;  // not stored
  double PageAngle = 0;        // of the page's edges
  double AltAngle = 0;         // of its content
  double Angle = 0;            // the one chosen
  double ShiftX = 0;
  double ShiftY = 0;
  int RotWidth = 0;
  int RotHeight = 0;
  int Confidence = 0;
  int page_angle_confidence = 0;  // not stored
  int alt_angle_confidence = 0;   // not stored
  int CropConfidence = 0;
  PerSide<int> side_crop_confidence;
  int Support = 0;
  int MaxIndex = 0;
  int DeskewType = 0;
};

struct PageDetectResults {
  bool image_replaced = false;  // by rectifying or scaling; not stored

  double rect_dev_90_error = 0;
  bool rect_dev_attempted = false;
  bool rect_dev_detected = false;
  bool rect_dev_corrected = false;
  int image_blur_score = 0;
  int image_blur_spread = 0;
  bool image_blurry = false;
  bool image_oversaturated = false;
  bool image_undersaturated = false;

  bool Preserve_Bands = false;
  bool Found_Bands = false;
  PerSide<int> Found_Band;  // widths in pixels
  Bgr Band_Bkg{};

  ScannerBkgInfo scanner_bkg;
  Bgr page_color{};
  Resolution document_dpi;  // not stored

  // As detected: these three do not follow later changes of the image.
  TetragonSides sides;
  Tetragon lms{};
  Tetragon crop{};

  Tetragon page{};
  Tetragon use_page{};
  RotatedRect deskew;
  Tetragon lms_current{};
  bool use_roi = false;
  Tetragon roi{};
  PixelPoint snippet_offset;
};

// Describes a page that is the whole image.
void InitPageResultFullImage(Size image, RotatedRect& deskew, Tetragon& corners);

namespace CSkwDet {

// Where nothing was stored, the page is the whole of an image of this size.
PageDetectResults YRM_LoadResults(const AttributeStore& store, Bag bag, Size image);
void YRM_SavePageDetectResults(AttributeStore& store, Bag bag, const PageDetectResults& results, Resolution resolution);

ScannerBkgInfo YRM_LoadScannerBkgInfo(const AttributeStore& store, Bag bag);
void YRM_SaveScannerBkgInfo(AttributeStore& store, Bag bag, const ScannerBkgInfo& info);

}  // namespace CSkwDet
}  // namespace yelm
