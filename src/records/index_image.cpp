/*
 * Hands out images held in the store, not copies, so what one module draws into them is there for
 * the next.
 */
#include "records/index_image.h"

namespace yelm {

Image& IndexImageOf(AttributeStore& store, ImageView page) {
  if (store.FindImageAttribute(store.image_bag(), kIndexImageKey) == nullptr) {
    // Filled with kNoLabel because 0 already means ink.
    store.SetImageAttribute(store.side_bag(), kIndexImageKey,
                            Image(page.size(), PixelFormat::kGray, page.resolution(), kNoLabel));
  }
  return *store.GetImageAttribute(store.image_bag(), kIndexImageKey);
}

Image* BitonalImageOf(AttributeStore& store, Face face) {
  Image* beside = store.GetImageAttribute(GetImageBag(face), kAltImageKey);
  return beside != nullptr ? beside : store.GetImageAttribute(GetImageBag(face), kPageImageKey);
}

}  // namespace yelm
