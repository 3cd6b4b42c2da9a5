/*
 * Spreads breadth-first from a seed over grey marks or black pixels. Flood owns the queue and the
 * neighbourhood, while its callers supply the test that claims a pixel by repainting it. The image
 * itself thus records what has been visited, and each caller repaints the seed before the walk
 * starts.
 */
#include "imaging/marks/flood.h"

namespace yelm {
namespace {

// `take` claims a pixel if it belongs to the flood and has not been claimed yet, so the list is its own queue.
template <typename Take>
void Flood(const Rect& bounds, PixelPoint seed, Window window, Vector<PixelPoint>& pixels, Take take) {
  pixels.assign(1, seed);
  for (size_t next = 0; next < pixels.size(); ++next) {
    // Copied, because push_back may move the list's storage.
    const auto [x, y] = pixels[next];
    const Rect around = Rect{x, y, x, y}.Grown(window.columnReach, window.rowReach).ClippedTo(bounds);
    for (int row = around.top; row <= around.bottom; ++row) {
      // A cross reaches sideways only in the pixel's own row, and elsewhere only its own column.
      const Span columns = window.shape == Window::Shape::kRectangle || row == y ? around.columns() : Span{x, x};
      for (int column = columns.first; column <= columns.last; ++column) {
        if (take(column, row)) pixels.push_back({column, row});
      }
    }
  }
}

}  // namespace

// `from` and `to` must differ, or claimed pixels would be claimed again without end. The seed is
// repainted whatever its value, and must lie inside the image.
void FloodMarks(MutableImageView marks, PixelPoint seed, Window window, uint8_t from, uint8_t to,
                Vector<PixelPoint>& pixels) {
  marks.row(seed.y)[seed.x] = to;
  Flood(marks.bounds(), seed, window, pixels, [&](int x, int y) {
    if (marks.row(y)[x] != from) return false;
    marks.row(y)[x] = to;
    return true;
  });
}

void FillBitonalFromSeed(MutableImageView image, PixelPoint seed, Connectivity connectivity,
                         Vector<PixelPoint>& pixels) {
  const Window window{connectivity == Connectivity::kEight ? Window::Shape::kRectangle : Window::Shape::kCross};
  SetWhite(image.row(seed.y), seed.x);
  Flood(image.bounds(), seed, window, pixels, [&](int x, int y) {
    if (!IsBlack(image.row(y), x)) return false;
    SetWhite(image.row(y), x);
    return true;
  });
}

// The list left by the fill drives the copy, so `target` must cover the same coordinates. Its
// other black pixels stay.
void MoveBitonalComponent(MutableImageView image, MutableImageView target, PixelPoint seed, Connectivity connectivity,
                          Vector<PixelPoint>& pixels) {
  FillBitonalFromSeed(image, seed, connectivity, pixels);
  for (const PixelPoint pixel : pixels) SetBlack(target.row(pixel.y), pixel.x);
}

}  // namespace yelm
