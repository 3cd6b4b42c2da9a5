/*
 * Turns the lines found into a pixel mask and refines it. Each step works on one view, in which
 * the lines run along the rows, and Canvas converts to page coordinates whenever the mask is
 * touched. The mask is the state they share: what one step has masked is no longer loose ink for
 * the next. Painting and fringes therefore come first, then stitching, which takes pixels out
 * again, and finally the search for dashes.
 */
#include "text/rules/line_mask.h"

#include <cstdlib>
#include <cstring>

#include "core/arithmetic.h"
#include "imaging/bitonal/components.h"

namespace yelm {
namespace {

// At 300 dpi.
constexpr int kBandMargin = 3;
// Counted from the end of the line as far as it has been followed, not from its original end.
constexpr int kLongestBreak = 15;

// The page and its mask in the coordinates of one direction.
struct Canvas {
  const RuleView& view;
  MutableImageView mask;

  // Rows off the page count as white, so callers may look one row past an edge. Columns are not
  // checked.
  bool IsInk(int x, int y) const { return y >= 0 && y < view.image.height() && IsBlack(view.image.row(y), x); }
  bool IsUnmaskedInk(int x, int y) const {
    const PixelPoint pixel = view.OnPage(x, y);
    return IsInk(x, y) && !IsBlack(mask.row(pixel.y), pixel.x);
  }
  void Mask(int y, Span columns) const {
    for (int x = columns.first; x <= columns.last; ++x) {
      const PixelPoint pixel = view.OnPage(x, y);
      SetBlack(mask.row(pixel.y), pixel.x);
    }
  }
  void Unmask(int x, int y) const {
    const PixelPoint pixel = view.OnPage(x, y);
    SetWhite(mask.row(pixel.y), pixel.x);
  }
};

enum BandState : uint8_t { kOutsideBand, kInBand, kAttached };

// The states of the pixels of `area`: in the band are those within `depth` rows of a piece, on the side `outwards`.
Image FringeBand(const FoundLine& line, const Rect& area, int depth, int outwards) {
  Image band(area.size(), PixelFormat::kGray, {}, kOutsideBand);
  const auto mark = [&](Span rows, Span columns, BandState state) {
    rows = rows.ClippedTo(area.rows());
    for (int y = rows.first; y <= rows.last; ++y) {
      std::memset(band.pixel(columns.first - area.left, y - area.top), state, columns.length());
    }
  };
  // With a depth of 2, a piece in row 50 marks rows 48 to 50 on its upper side.
  for (const LinePiece& piece : line.pieces) {
    mark(outwards < 0 ? Span{piece.row - depth, piece.row} : Span{piece.row, piece.row + depth}, piece.columns,
         kInBand);
  }
  // A second pass, since the band of one piece may cover the row of another, and the line's own
  // pixels are no fringe. In the example row 50 drops out and 48 and 49 remain.
  for (const LinePiece& piece : line.pieces) mark({piece.row, piece.row}, piece.columns, kOutsideBand);
  return band;
}

// Walks from the outside towards the line. Ink that hangs on to ink beyond the band is part of a stroke.
void AddFringe(const Canvas& canvas, const FoundLine& line, int depth, int outwards) {
  const Rect area = line.box.Grown(0, depth).ClippedTo(canvas.view.image.bounds());
  const Image band = FringeBand(line, area, depth, outwards);
  const auto state = [&](int x, int y) -> uint8_t& { return *band.pixel(x - area.left, y - area.top); };
  // The outermost row goes first, because the fate of a pixel depends on the settled state of its
  // outer neighbour.
  for (int y = outwards < 0 ? area.top : area.bottom; area.rows().Contains(y); y -= outwards) {
    for (int x = area.left; x <= area.right; ++x) {
      if (state(x, y) != kInBand || !canvas.IsInk(x, y)) continue;
      // With band rows 48 and 49, a spur that ends in row 48 is masked in both rows. If row 47 is
      // ink as well, 48 becomes attached and passes this on to 49, so the stroke survives.
      const bool follows_unattached = area.rows().Contains(y + outwards) && state(x, y + outwards) == kInBand;
      if (canvas.IsInk(x, y + outwards) && !follows_unattached) {
        state(x, y) = kAttached;
      } else {
        canvas.Mask(y, {x, x});
      }
    }
  }
}

// Where strokes leave a line on one side, from left to right.
Vector<PixelPoint> StrokeFeet(const Canvas& canvas, const FoundLine& line, int outwards) {
  Vector<PixelPoint> feet;
  for (const LinePiece& piece : line.pieces) {
    for (int x = piece.columns.first; x <= piece.columns.last; ++x) {
      // Pieces come from the thickened image, so the page's own ink is checked too. A neighbour
      // that is already masked belongs to a line or its fringe, not to a stroke.
      if (canvas.IsInk(x, piece.row) && canvas.IsUnmaskedInk(x, piece.row + outwards))
        feet.push_back({x, piece.row + outwards});
    }
  }
  // Stitch looks feet up by column, which needs this order.
  std::ranges::sort(feet, {}, [](PixelPoint foot) { return std::pair(foot.x, foot.y); });
  return feet;
}

void Stitch(const Canvas& canvas, const FoundLine& line) {
  // Both lists of feet are complete before this line is opened, so the pixels cleared below cannot
  // become feet of it.
  const Vector<PixelPoint> below = StrokeFeet(canvas, line, 1);
  const int reach = line.box.height() + 1;
  for (const PixelPoint from : StrokeFeet(canvas, line, -1)) {
    for (const PixelPoint to :
         std::span(std::ranges::lower_bound(below, from.x - reach, {}, &PixelPoint::x), below.end())) {
      if (to.x > from.x + reach) break;
      const int rise = to.y - from.y;
      // Feet are joined only at 45 degrees or steeper. For a line in rows 50 to 52, the feet (100,
      // 49) and (103, 53) have a rise of 4, and the loop clears (101, 50), (102, 51) and (102,
      // 52).
      if (rise < std::abs(to.x - from.x)) continue;
      for (int step = 1; step < rise; ++step) {
        canvas.Unmask(TruncToInt(static_cast<double>(to.x - from.x) / rise * step + from.x + 0.5), from.y + step);
      }
    }
  }
}

// What is left of the page in the rows around a thin line.
class Fragments {
 public:
  Fragments(const Canvas& canvas, Span rows) : canvas_(canvas), rows_(rows) {}

  Status Find(int max_components) {
    const ImageView image = canvas_.view.image;
    // Rows count from the top of the band, but columns are those of the view, so fragments can be
    // compared directly with the ends of a line.
    Image band({image.width(), rows_.length()}, PixelFormat::kBitonal, image.resolution(), kWhite);
    for (int y = rows_.first; y <= rows_.last; ++y) {
      ForEachBlackRun(image.row(y), image.width(), [&](Span run) {
        for (int x = run.first; x <= run.last; ++x) {
          if (canvas_.IsUnmaskedInk(x, y)) SetBlack(band.row(y - rows_.first), x);
        }
      });
    }
    const int limit = is_horizontal() ? std::min(band.height() * band.width() / 4, max_components) : INT_MAX;
    YELM_ASSIGN(left_, FindComponents(band, {.max_components = limit}));
    // Specks are dropped in the horizontal direction only.
    if (is_horizontal()) std::erase_if(left_, [](const Component& c) { return c.pixelCount < 3 || c.width() <= 2; });
    return kOk;
  }

  // From one end of the line outwards, until a stroke crosses the band or the break is too long.
  void Follow(int end, int outwards, int longest_break) {
    const auto leading_edge = [&](const Component& c) {
      return outwards < 0 && !is_horizontal() ? c.box.right : c.box.left;
    };
    StableSort(left_, [&](const Component& a, const Component& b) {
      return outwards * leading_edge(a) < outwards * leading_edge(b);
    });
    const auto first =
        std::ranges::find_if(left_, [&](const Component& c) { return outwards * (leading_edge(c) - end) >= 0; });
    auto next = first;
    // A fragment as high as the band is a crossing stroke and ends the walk. Only fragments that
    // are taken move `end`: from 100, with breaks of up to 15, a dash at 110 to 120 is taken, and
    // one starting at 140 is then 20 away and stops the walk.
    for (; next != left_.end() && next->height() < rows_.length(); ++next) {
      if ((outwards < 0 ? end - next->box.right : next->box.left - end) > longest_break) break;
      if (Take(*next)) end = outwards < 0 ? std::min(end, next->box.left) : std::max(end, next->box.right);
    }
    // Fragments passed on the way go as well, taken or not, so TakeWithin does not meet them
    // again.
    left_.erase(first, next);
  }

  void TakeWithin(Span columns) {
    std::erase_if(left_, [&](const Component& fragment) {
      const bool within = columns.Contains(fragment.box.left) && columns.Contains(fragment.box.right);
      if (within) Take(fragment);
      return within;
    });
  }

 private:
  bool is_horizontal() const { return canvas_.view.axis == Axis::kHorizontal; }

  // Only a flat fragment that stays inside the band is a dash.
  bool Take(const Component& fragment) const {
    const Rect& box = fragment.box;
    // Ink in the first or last row of the band may continue outside it.
    if (box.top == 0 || box.bottom == rows_.length() - 1 || box.width() < box.height()) return false;
    // A horizontal dash is masked over its full width in each row where it has ink, gaps included;
    // a vertical one only where its runs are.
    for (const Run& run : fragment.runs)
      canvas_.Mask(rows_.first + run.row, is_horizontal() ? box.columns() : run.columns());
    return true;
  }

  const Canvas& canvas_;
  Span rows_;
  ComponentSet left_;
};

bool EndsOnCrossingLine(const FoundLine& line, int x, const RuleView& across) {
  return std::ranges::any_of(across.lines, [&](const FoundLine& crossing) {
    // Transposing brings the crossing box into this view's coordinates. It has to cover the whole
    // height of the line at column `x`.
    return crossing.box.Transposed().Contains({x, line.box.top, x, line.box.bottom});
  });
}

}  // namespace

void PaintLongLines(const RuleView& view, MutableImageView mask) {
  for (const FoundLine& line : view.lines) {
    if (!line.is_long) continue;
    // The box of a slanting line would cover far more than the line, hence piece by piece.
    for (const LinePiece& piece : line.pieces) Canvas{view, mask}.Mask(piece.row, piece.columns);
  }
}

void AddLineFringes(const RuleView& view, int fringe, MutableImageView mask) {
  if (fringe <= 1) return;
  for (const FoundLine& line : view.lines) {
    for (const int outwards : {-1, 1}) AddFringe({view, mask}, line, fringe - 1, outwards);
  }
}

void StitchAcrossLines(const RuleView& view, MutableImageView mask) {
  for (const FoundLine& line : view.lines) {
    if (line.is_long) Stitch({view, mask}, line);
  }
}

Status CompleteBrokenLines(const RuleView& view, const RuleView& across, const FindLinesSettings& settings,
                           MutableImageView mask) {
  const Canvas canvas{view, mask};
  const int margin = std::max(0, ScaleToResolution(kBandMargin, mask.y_dpi(), 300));
  const int longest_break = ScaleToResolution(kLongestBreak, mask.x_dpi(), 300);
  for (const FoundLine& line : view.lines) {
    // Thickness is measured after thickening: with ThickenRad 1 a single row of ink counts as 3,
    // which is just the default limit at 300 dpi.
    if (!line.is_long || line.thickness > ScaleToResolution(settings.MaxBrokenLineThickness, mask.x_dpi(), 300))
      continue;
    // Collected anew for each line, so that dashes masked for an earlier one are not offered
    // again.
    Fragments fragments(canvas, line.box.Grown(0, margin).ClippedTo(view.image.bounds()).rows());
    YELM_TRY(fragments.Find(settings.MaxComponents));
    // A line that ends on a crossing one is complete there, and ink beyond it is not followed.
    if (!EndsOnCrossingLine(line, line.box.left, across)) fragments.Follow(line.box.left, -1, longest_break);
    fragments.TakeWithin(line.box.columns());
    if (!EndsOnCrossingLine(line, line.box.right, across)) fragments.Follow(line.box.right, 1, longest_break);
  }
  return kOk;
}

}  // namespace yelm
