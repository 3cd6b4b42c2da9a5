/*
 * Paints the pixels that a stored mask marks as scanner backing in one colour, then marks the same
 * pixels in the index image. Process fetches the mask, and without one it succeeds and leaves the
 * page alone. FillColorFor settles the colour for the whole image before PaintMasked, which serves
 * both images, goes over the mask.
 */
#include "cleanup/background/background_fill_module.h"

#include "core/module.h"
#include "core/settings_reader.h"
#include "imaging/bitonal/pixel_window.h"
#include "records/image_keys.h"
#include "records/index_image.h"
#include "records/scanner_background_settings.h"

namespace yelm::CSBkgFil {
namespace {

// Any other type is the fixed colour.
constexpr int kFillWhite = 1;
constexpr int kFillBlack = 2;
constexpr int kFillPageColor = 3;

// Grey is a value of its own and is not computed from the colour. For a grey image it is repeated
// in all three places, so the code that paints needs no special case.
struct Paint {
  Bgr color = {kWhite, kWhite, kWhite};
  uint8_t gray = kWhite;

  Bgr For(ImageView image) const { return image.is_gray() ? Bgr{gray, gray, gray} : color; }
};

struct ScannerBkgFillSettings {
  int fill_type = kFillPageColor;
  Paint page;
  Paint fixed;
  std::optional<GammaTable> gamma;
};

bool GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  return store.IsOn(store.image_bag(), kScannerFillEnableKey);
}

ScannerBkgFillSettings YRM_LoadSettings(const AttributeStore& store, Bag bag) {
  ScannerBkgFillSettings settings;
  const SettingsReader read(store, bag);
  read("CSBkgFil.Fill_Type.Int", settings.fill_type);
  // The page colour is read under the keys of another module, the fixed colour under those of this
  // one.
  read("CSkewDetect.Page_Red.Byte", settings.page.color[kRed]);
  read("CSkewDetect.Page_Green.Byte", settings.page.color[kGreen]);
  read("CSkewDetect.Page_Blue.Byte", settings.page.color[kBlue]);
  read("CSkewDetect.Page_Gray.Byte", settings.page.gray);
  read("CSBkgFil.Fill_Color_Red.Byte", settings.fixed.color[kRed]);
  read("CSBkgFil.Fill_Color_Green.Byte", settings.fixed.color[kGreen]);
  read("CSBkgFil.Fill_Color_Blue.Byte", settings.fixed.color[kBlue]);
  read("CSBkgFil.Fill_Color_Gray.Byte", settings.fixed.gray);
  settings.gamma = LoadGammaTable(store, bag);
  return settings;
}

Bgr FillColorFor(const ScannerBkgFillSettings& settings, ImageView image) {
  switch (settings.fill_type) {
    case kFillWhite:
      return {kWhite, kWhite, kWhite};
    case kFillBlack:
      return {kBlack, kBlack, kBlack};
    case kFillPageColor:
      // Only the page colour goes through the gamma table. White, black and the fixed colour are
      // painted as they are.
      return ThroughGamma(settings.gamma, settings.page.For(image));
    default:
      return settings.fixed.For(image);
  }
}

// Where the mask is white, within the area that both have. A bitonal image turns white whatever the colour.
void PaintMasked(MutableImageView image, ImageView mask, Bgr color) {
  const Rect common = image.bounds().ClippedTo(mask.bounds());
  // A grey image takes just the first value of the colour, and a fourth channel would stay
  // untouched.
  const int channels = std::min(image.channels(), 3);
  for (int y = 0; y <= common.bottom; ++y) {
    const uint8_t* marks = mask.row(y);
    for (int byte = 0; byte <= common.right / 8; ++byte) {
      ForEachPixelOf(marks[byte], byte, [&](int x) {
        // The last byte can reach past the common area: with 10 columns, byte 1 covers 8 to 15,
        // and 10 to 15 are passed over.
        if (x > common.right) return;
        if (image.is_bitonal()) {
          SetWhite(image.row(y), x);
        } else {
          std::copy_n(color.begin(), channels, image.pixel(x, y));
        }
      });
    }
  }
}

Status FillScannerBackground(const ScannerBkgFillSettings& settings, ImageView mask, MutableImageView image) {
  // Checked before any pixel changes. The error also ends Process before it labels the index
  // image.
  if (image.x_dpi() < 1 || image.y_dpi() < 1) return kBadResolution;
  PaintMasked(image, mask, FillColorFor(settings, image));
  return kOk;
}

Status Process(ModulePage& page) {
  const Image* mask = page.store.FindImageAttribute(page.image_bag, kScannerBkgMaskKey);
  if (mask == nullptr) return kOk;
  YELM_TRY(Unmapped(FillScannerBackground(YRM_LoadSettings(page.store, page.image_bag), *mask, page.image)));
  // Gives only the first value, the one that PaintMasked writes to an image of one channel.
  PaintMasked(IndexImageOf(page.store, page.image), *mask, {kScannerBackgroundLabel});
  return kOk;
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CSBkgFil.yrm", GetYRMEnableFromAttributeStore, Process});
}

}  // namespace yelm::CSBkgFil
