/*
 * Decides which of the colours around a round hole are painted into it. The leading colours are
 * looked for along rays that start at the rim, which gives each a set of whole degrees where it is
 * present. Colours that share enough degrees form one texture and are used together; otherwise the
 * most widespread one leads and takes along those that mix with it. Two colours that do not mix
 * may instead be parted by a straight line across the hole.
 */
#include "cleanup/holes/filling/background_choice.h"

#include <cmath>

#include "core/arithmetic.h"

namespace yelm {
namespace {

constexpr int kFullTurn = 360;
constexpr int kLeastSplitLead = 10;  // degrees

// The whole degrees in which a colour is present.
using Directions = std::bitset<kFullTurn>;

Point PointAt(PixelPoint centre, double radius, double degrees) {
  const double radians = degrees * kPi / 180;
  // Rows grow downwards, so 90 degrees is straight above the centre.
  return {centre.x + radius * std::cos(radians), centre.y - radius * std::sin(radians)};
}

int CountLeadingColors(const LocalColors& colors, int least_percent) {
  const int least = MulDiv(colors[0].count, least_percent, 100);
  // The list is sorted by count, so the first colour that falls short ends the search. With 1000
  // samples for the commonest and 30 percent, another needs about 300.
  int leading = 1;
  while (leading < Count(colors) && colors[leading].count >= least) ++leading;
  return leading;
}

// Each sample also counts for as many degrees on either side as there are rival colours.
std::array<int, kFullTurn> BuildRadialColourHistogram(ImageView image, Disc disc, int depth, const LocalColor& color,
                                                      int rivals) {
  std::array<int, kFullTurn> counts{};
  for (int degree = 0; degree < kFullTurn; ++degree) {
    int matches = 0;
    for (int radius = disc.radius; radius < disc.radius + depth; ++radius) {
      const Point point = PointAt(disc.centre, radius, degree);
      const PixelPoint pixel{TruncToInt(point.x), TruncToInt(point.y)};
      if (image.bounds().Contains(pixel.x, pixel.y) && color.Matches(image, pixel)) ++matches;
    }
    // Adding a full turn keeps the index from going negative: with two rivals, degree 1 adds to
    // 359, 0, 1, 2 and 3.
    for (int near = degree - rivals; near <= degree + rivals; ++near) counts[(near + kFullTurn) % kFullTurn] += matches;
  }
  return counts;
}

// With more than a third of an even share.
bool IsColourPresent(int count, int rivals, int depth) { return count > depth * (2 * rivals + 1) / rivals / 3; }

Vector<Directions> FindDirections(ImageView image, Disc disc, int depth, std::span<const LocalColor> colors) {
  Vector<Directions> directions;
  for (const LocalColor& color : colors) {
    const auto counts = BuildRadialColourHistogram(image, disc, depth, color, Count(colors));
    Directions& present = directions.emplace_back();
    // With a depth of 10 and two colours, a degree can gather up to 50 matches and needs more than
    // 50 / 2 / 3 = 8, so both colours may be present in it.
    for (int degree = 0; degree < kFullTurn; ++degree)
      present[degree] = IsColourPresent(counts[degree], Count(colors), depth);
  }
  return directions;
}

// The middle of each run of directions, sorted. One that crosses 0 is seen whole in the second turn.
Vector<int> MiddlesOfRuns(const Directions& directions) {
  Vector<int> middles;
  int start = -1;
  for (int degree = 0; degree < 2 * kFullTurn; ++degree) {
    if (directions[degree % kFullTurn]) {
      if (start < 0) start = degree;
    } else if (start >= 0) {
      // `degree` is the first one past the run: a run from 100 to 110 ends at 111 and gives 105.
      middles.push_back((start + degree) / 2 % kFullTurn);
      start = -1;
      if (degree >= kFullTurn) break;
    }
  }
  std::ranges::sort(middles);
  return middles;
}

// From one direction up to, but without, another.
struct Arc {
  int from = 0;
  int to = 0;
  int inner_color = 0;
  int support = 0;  // the directions of one colour that lie on that colour's side
  int dissent = 0;  // and on the other's
};

Arc JudgeArc(int from, int to, const Directions& first, const Directions& second) {
  // Sets the bits from `from` to `to` - 1, and needs `from` < `to`: 90 and 180 give bits 90 to
  // 179.
  const Directions inside = Directions().set() >> (kFullTurn - (to - from)) << from;
  const Directions pure = first ^ second;
  // Of the directions with just one colour, these have the second inside the arc or the first
  // outside it. The rest speak for the first colour inside.
  const int for_second = static_cast<int>((pure & (first ^ inside)).count());
  const int for_first = static_cast<int>(pure.count()) - for_second;
  return {from, to, for_first <= for_second ? 1 : 0, std::max(for_first, for_second), std::min(for_first, for_second)};
}

// Two areas meet in the directions in which both colours are present.
std::optional<Arc> FindBestArc(const Directions& first, const Directions& second) {
  const Vector<int> borders = MiddlesOfRuns(first & second);
  std::optional<Arc> best;
  for (const int from : borders) {
    for (const int to : borders) {
      if (from >= to) continue;
      const Arc arc = JudgeArc(from, to, first, second);
      if (!best || arc.support - arc.dissent > best->support - best->dissent) best = arc;
    }
  }
  return best;
}

SplitLine ComputeSplitLine(Disc disc, const Arc& arc) {
  const Point from = PointAt(disc.centre, disc.radius, arc.from);
  const Point to = PointAt(disc.centre, disc.radius, arc.to);
  const SplitLine line{to.y - from.y, from.x - to.x, to.x * from.y - to.y * from.x};
  // The sign at the middle of the arc tells which side is the inner one. With centre (0, 0),
  // radius 10 and an arc from 0 to 90, the line is -10x + 10y + 100 and gives about -41 there, so
  // it is flipped if the first colour is inside.
  const double on_arc = line.At(PointAt(disc.centre, disc.radius, (arc.from + arc.to) / 2.0));
  const bool flip = arc.inner_color == 1 ? on_arc > 0 : on_arc < 0;
  return flip ? SplitLine{-line.a, -line.b, -line.c} : line;
}

void LookForSplit(Disc disc, const Directions& first, const Directions& second, BackgroundChoice& choice) {
  const std::optional<Arc> arc = FindBestArc(first, second);
  if (!arc) return;
  choice.main_color = arc->inner_color;
  // The support must exceed the number of directions with both colours by more than the lead: 200
  // against 185 gives a split, 200 against 190 does not.
  if (arc->support - static_cast<int>((first & second).count()) <= kLeastSplitLead) return;
  choice.used.set(0).set(1);
  choice.split = ComputeSplitLine(disc, *arc);
}

// For each colour, those with which it forms one texture; itself among them.
Vector<ColorSet> FindMixtures(std::span<const Directions> directions, int least_percent) {
  Vector<ColorSet> mixed(directions.size());
  for (int i = 0; i < Count(directions); ++i) {
    for (int j = 0; j < Count(directions); ++j) {
      // At 60 percent, two colours must share more than 216 degrees.
      mixed[i][j] =
          i == j || static_cast<int>((directions[i] & directions[j]).count()) > least_percent * kFullTurn / 100;
    }
  }
  return mixed;
}

}  // namespace

BackgroundChoice ChooseBackgroundColours(const HoleFillSettings& settings, ImageView image, Disc disc,
                                         const LocalColors& colors) {
  const int leading = CountLeadingColors(colors, settings.Local_Bkg_Count_Perc);
  if (leading == 1) return {.used = ColorSet().set(0)};
  const Vector<Directions> directions =
      FindDirections(image, disc, settings.Smooth_Dist, std::span(colors).first(leading));
  const Vector<ColorSet> mixed = FindMixtures(directions, settings.Bkg_Co_Occ_Perc);
  if (std::ranges::all_of(mixed, [&](ColorSet others) { return others.count() == mixed.size(); })) {
    return {.used = ColorSet().set()};
  }

  const auto widest =
      std::ranges::max_element(directions, {}, [](const Directions& present) { return present.count(); });
  BackgroundChoice choice{static_cast<int>(widest - directions.begin())};
  choice.used.set(choice.main_color);
  for (int color = 0; color < leading; ++color) {
    // A colour joins only if it mixes with all those already taken, so any two in the set form one
    // texture. Commoner colours get the first chance.
    if ((choice.used & ~mixed[color]).none()) choice.used.set(color);
  }
  if (leading == 2) LookForSplit(disc, directions[0], directions[1], choice);
  return choice;
}

}  // namespace yelm
