/*
 * Supplies the bounds by which bars and spaces are sorted into width classes. Families of sets are
 * built at compile time from nominal bounds, whose inner borders are then moved to allow for ink
 * spread and for modules that are not whole pixels. WidthFamilies picks from them: the full chains
 * when the module width is unknown, one family for 2 to 7 pixels, and from 8 pixels a single set
 * computed on the spot.
 */
#include "barcode/linear/width_ranges.h"

#include "core/containers.h"

namespace yelm::linear {
namespace {

// The kFixed lists below have one entry for each width from 2 up to this, so raising it means
// lengthening them.
constexpr int kLeastComputedModule = 8;

// Pixels by which the borders between the classes move.
struct Shift {
  int bars = 0;
  int spaces = 0;
};

// Ink that spreads or is starved moves bars and spaces in opposite senses; a module between two families moves both.
constexpr Shift kShifts[] = {{0, 0},  {1, -1}, {-1, 1}, {2, -2},  {-2, 2},  {-1, -1}, {1, 1},  {-1, 0},
                             {0, -1}, {1, 0},  {0, 1},  {-2, -2}, {-2, -1}, {-1, -2}, {-2, 0}, {0, -2},
                             {-2, 1}, {1, -2}, {-1, 2}, {2, -1},  {2, 0},   {0, 2}};

// Both sides of the border move together, so a gap or overlap between two classes keeps its size.
constexpr void MoveBorder(WidthClasses& classes, int below, int pixels) {
  classes[below].last += pixels;
  classes[below + 1].first += pixels;
}

// The lowest and the highest bound stay as they are. In a two-width set one border moves, as the
// loop ends at the first empty class.
constexpr WidthRangeSet Shifted(WidthRangeSet set, Shift shift) {
  for (int below = 0; below + 1 < Count(set.bars) && !set.bars[below + 1].empty(); ++below) {
    MoveBorder(set.bars, below, shift.bars);
    MoveBorder(set.spaces, below, shift.spaces);
  }
  return set;
}

template <int kCount>
constexpr auto TwoWidth(int widest_narrow, int widest) {
  const WidthClasses classes{{{1, widest_narrow}, {widest_narrow + 1, widest}}};
  std::array<WidthRangeSet, kCount> sets{};
  // TwoWidth(11, 26) starts from 1-11 and 12-26. The second shift makes that 1-12 and 13-26 for
  // bars, 1-10 and 11-26 for spaces. There are 22 shifts, so kCount can be no larger.
  for (int i = 0; i < kCount; ++i) sets[i] = Shifted({classes, classes}, kShifts[i]);
  return sets;
}

// How the three borders move for the family's own module, and for one half or a quarter of a pixel off.
constexpr std::array<int, 3> kRescalings[] = {{0, 0, 0}, {-1, -1, -2}, {1, 1, 2}, {0, -1, -1}, {0, 1, 1}};
// More spread than one pixel would, at narrow modules, turn the digits 1 and 2 of EAN into 7 and 8.
constexpr int kSpreads = 3;
constexpr int kSingleMoves = 12;  // of three borders, for bars or spaces, up or down

// Each scale with each spread. When those are used up, single borders move, of the sets made so far in turn.
template <int kCount>
constexpr auto MultiWidth(Span one, Span two, Span three, Span four, int bar_allowance = 0) {
  const WidthRangeSet nominal{{one, two, three, four}, {one, two, three, {four.first, four.last + bar_allowance}}};
  // At most 5 scales by 3 spreads, 15 sets. The spread changes fastest: set 4 has the second scale
  // and the second spread.
  constexpr int kRescaled = std::min(kCount, kSpreads * Count(kRescalings));
  std::array<WidthRangeSet, kCount> sets{};
  for (int i = 0; i < kRescaled; ++i) {
    sets[i] = Shifted(nominal, kShifts[i % kSpreads]);
    for (int border = 0; border < 3; ++border) {
      MoveBorder(sets[i].bars, border, kRescalings[i / kSpreads][border]);
      MoveBorder(sets[i].spaces, border, kRescalings[i / kSpreads][border]);
    }
  }
  // Each source is a set made earlier. Move 17 copies set 1 to set 32 and takes its second bar
  // border down a pixel. Only kModule3, with 39 sets, gets this far.
  for (int move = 0; kRescaled + move < kCount; ++move) {
    WidthRangeSet& set = sets[kRescaled + move] = sets[move / kSingleMoves];
    MoveBorder(move % 4 < 2 ? set.bars : set.spaces, move % kSingleMoves / 4, move % 2 == 0 ? 1 : -1);
  }
  return sets;
}

constexpr auto kTriple10 = TwoWidth<1>(16, 46);
constexpr auto kTriple6 = TwoWidth<5>(11, 26);
constexpr auto kTriple3 = TwoWidth<20>(5, 16);
constexpr auto kTriple4 = TwoWidth<3>(7, 18);
constexpr auto kTriple5 = TwoWidth<4>(9, 24);
constexpr auto kDouble5 = TwoWidth<6>(7, 16);
constexpr auto kDouble6 = TwoWidth<12>(8, 19);
// The bounds of kTriple3, with the last two shifts as well.
constexpr auto kDouble3 = TwoWidth<22>(5, 16);
constexpr WidthRangeFamily kTwoWidthChain[] = {kTriple10, kTriple6, kTriple3, kTriple4,
                                               kTriple5,  kDouble5, kDouble6, kDouble3};

constexpr auto kModule2 = MultiWidth<12>({1, 2}, {3, 4}, {5, 6}, {7, 10});
constexpr auto kModule3 = MultiWidth<39>({1, 4}, {5, 7}, {8, 10}, {11, 16});
constexpr auto kModule4 = MultiWidth<12>({1, 6}, {7, 10}, {11, 13}, {14, 18});
constexpr auto kModule5 = MultiWidth<3>({2, 7}, {8, 12}, {13, 17}, {18, 22});
constexpr auto kModule6 = MultiWidth<5>({3, 8}, {9, 14}, {15, 20}, {20, 26}, 2);
constexpr auto kModule7 = MultiWidth<3>({3, 9}, {10, 16}, {17, 23}, {24, 36});
constexpr auto kModule8 = MultiWidth<3>({4, 11}, {12, 19}, {20, 27}, {28, 35});
// From this module up the classes leave gaps: 13 pixels fit no class of the nominal set.
constexpr auto kModule9 = MultiWidth<3>({5, 12}, {14, 21}, {23, 30}, {32, 39});
constexpr auto kModule10 = MultiWidth<3>({6, 13}, {16, 23}, {26, 33}, {36, 43});
constexpr auto kModule11 = MultiWidth<3>({6, 15}, {17, 26}, {28, 37}, {39, 48});
constexpr auto kModule12 = MultiWidth<3>({7, 16}, {19, 28}, {31, 40}, {43, 52});
constexpr auto kModule13 = MultiWidth<3>({7, 18}, {20, 31}, {33, 44}, {46, 57});
constexpr auto kModule14 = MultiWidth<3>({8, 19}, {22, 33}, {36, 47}, {50, 61});
constexpr WidthRangeFamily kMultiWidthChain[] = {kModule6,  kModule2,  kModule3, kModule4,  kModule5,
                                                 kModule7,  kModule8,  kModule9, kModule10, kModule11,
                                                 kModule12, kModule13, kModule14};

// By module width, from 2 to 7.
constexpr WidthRangeFamily kFixedTriple[] = {kDouble3, kTriple3, kTriple4, kTriple5, kTriple6, kTriple6};
// A module of 4 with wide elements of 8 is parted well by kTriple3, whose border lies between 5
// and 6.
constexpr WidthRangeFamily kFixedDouble[] = {kDouble3, kDouble3, kTriple3, kDouble5, kDouble6, kDouble6};
constexpr WidthRangeFamily kFixedMulti[] = {kModule2, kModule3, kModule4, kModule5, kModule6, kModule7};

constexpr Span Around(int width, int reach) { return {width - reach, width + reach}; }

// A module of 10 and a ratio of 3 give 5-15 and 19-41; widths between fit neither.
WidthRangeSet ComputedTwoWidthSet(int module, int wide_ratio) {
  const int wide = wide_ratio * module;
  const WidthClasses classes{Around(module, (module + 1) / 2), Around(wide, wide / 3 + 1)};
  return {classes, classes};
}

// The reach is under half a module, so classes cannot overlap: a module of 10 gives 6-14, 16-24,
// 26-34 and 36-44.
WidthRangeSet ComputedMultiWidthSet(int module) {
  WidthClasses classes;
  for (int i = 0; i < Count(classes); ++i) classes[i] = Around((i + 1) * module, (module - 1) / 2);
  return {classes, classes};
}

}  // namespace

WidthFamilies::WidthFamilies(int module_width, int wide_ratio, bool variant)
    : two_width_(kTwoWidthChain), multi_width_(kMultiWidthChain) {
  if (module_width >= kLeastComputedModule) {
    // The spans set below point into these two members, so a copy of the object would refer to the
    // arrays of the first.
    computed_sets_ = {ComputedTwoWidthSet(module_width, wide_ratio), ComputedMultiWidthSet(module_width)};
    computed_families_ = {std::span(computed_sets_).first(1), std::span(computed_sets_).last(1)};
    two_width_ = std::span(computed_families_).first(1);
    multi_width_ = std::span(computed_families_).last(1);
  } else if (module_width >= 2) {
    // Any ratio other than 3 counts as 2.
    two_width_ = FamilyList(wide_ratio == 3 ? kFixedTriple : kFixedDouble).subspan(module_width - 2, 1);
    // A variant scan at 7 pixels uses kModule6, which has five sets where kModule7 has three.
    multi_width_ = FamilyList(kFixedMulti).subspan((variant ? std::min(module_width, 6) : module_width) - 2, 1);
  }
}

}  // namespace yelm::linear
