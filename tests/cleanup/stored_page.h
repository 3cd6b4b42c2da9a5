// A store as the chain hands it to a clean-up module.
#pragma once

#include "core/attribute_store.h"
#include "records/output_format.h"
#include "records/page_detect_results.h"
#include "support/environment.h"
#include "support/pages.h"

namespace yelm::test {

inline constexpr PixelFormat kAllFormats[] = {PixelFormat::kBitonal, PixelFormat::kGray, PixelFormat::kBgr,
                                              PixelFormat::kBgrx};

struct StoredPage : AttributeStore {
  // The page is to be delivered in the format that it has.
  explicit StoredPage(ImageView front, ImageView back = {}) {
    // The front is the current side even when there is a back. Both images are copied, so a test
    // may go on drawing on its own.
    SetCurrentSide(Face::kFront);
    SetPageImage(Face::kFront, CopyImageRecord(front));
    if (!back.empty()) SetPageImage(Face::kBack, CopyImageRecord(back));
    // Color gives 1, gray 2 and bitonal 3.
    Set(kOutputColorFormatKey, front.is_color() ? 1 : front.is_gray() ? 2 : 3);
  }

  // Lookups from the bags of a face fall back to the common bag, so one call reaches both faces.
  void Set(std::string_view key, int value = 1) { SetIntAttribute(Bag::kCommon, key, value); }
  // The face must have an image, as the lookup's result is dereferenced unchecked.
  Image& image(Face face = Face::kFront) { return *GetImageAttribute(GetImageBag(face), kPageImageKey); }

  PageDetectResults Detected(Face face = Face::kFront) {
    return CSkwDet::YRM_LoadResults(*this, GetSideBag(face), image(face).size());
  }
  // Fields that the edit does not touch are saved as they were loaded.
  void EditDetected(auto edit, Face face = Face::kFront) {
    PageDetectResults results = Detected(face);
    edit(results);
    CSkwDet::YRM_SavePageDetectResults(*this, GetSideBag(face), results, image(face).resolution());
  }
};

}  // namespace yelm::test
