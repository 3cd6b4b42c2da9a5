#include "text/print_type/state_smoothing.h"

namespace yelm {
namespace {

using enum PrintTypeState;
using enum Side;
using Mark = PrintTypeComponent;

// Rules can undo each other for ever; on real pages they settle within a few rounds.
constexpr int kMaxRounds = 50;
constexpr int kLongestWalk = 99;
constexpr int kLevelOverlap = 50;  // percent

// The states that a rule may overrule.
struct States {
  bool open = false;
  bool unsure = false;
  PrintTypeState verdict = kAbsent;

  bool Has(const Mark* mark) const {
    return mark != nullptr &&
           ((open && mark->state <= kElongated) || (unsure && mark->state == kUnsure) || mark->state == verdict);
  }
};

constexpr States kOpen{.open = true};
constexpr States kOpenOrUnsure{.open = true, .unsure = true};
constexpr States Only(PrintTypeState verdict) { return {.verdict = verdict}; }

PrintTypeState StateOf(const Mark* mark) { return mark != nullptr ? mark->state : kAbsent; }
bool IsDecided(PrintTypeState state) { return state == kHand || state == kMachine; }

// So many first neighbours further, or null.
Mark* Next(Mark* mark, Side side, int steps = 1) {
  for (; mark != nullptr && steps > 0; --steps) mark = mark->first[side].mark;
  return mark;
}

// The verdict that both marks have, if they have one.
std::optional<PrintTypeState> SharedVerdict(const Mark* a, const Mark* b) {
  return IsDecided(StateOf(a)) && StateOf(a) == StateOf(b) ? std::optional(a->state) : std::nullopt;
}

// Across the direction of a side.
int SizeAcross(const Mark& mark, Side side) { return IsVertical(side) ? mark.box.height() : mark.box.width(); }

// A pass reads the states and writes the next ones, so its result does not depend on the order of the marks.
class Smoother {
 public:
  explicit Smoother(PrintTypeComponents& marks) : marks_(marks) {}

  // Whether anything has changed since the last time this was asked.
  bool TakeChanged() { return std::exchange(changed_, false); }

  void FillBetweenEquals(States states, int size_factor) {
    Pass(states, [&](Mark& mark) {
      const auto is_level = [&](const Neighbour& n) {
        return n.overlap > kLevelOverlap && mark.box.height() < size_factor * n.mark->box.height();
      };
      const auto verdict = SharedVerdict(mark.first.left.mark, mark.first.right.mark);
      if (verdict && mark.first.left.mark != mark.first.right.mark && is_level(mark.first.left) &&
          is_level(mark.first.right)) {
        Set(&mark, *verdict);
      }
    });
  }

  // The last mark of a row follows the `witnesses` before it, unless a mark further out disagrees.
  void FollowAtRowEnds(States states, int witnesses) {
    Pass(states, [&](Mark& mark) {
      for (const Side outwards : {kLeft, kRight}) {
        const auto verdict = SharedVerdict(Next(&mark, Opposite(outwards)), Next(&mark, Opposite(outwards), witnesses));
        const Mark* beyond = mark.second[outwards].mark;
        if (verdict && Next(&mark, outwards) == nullptr && (beyond == nullptr || beyond->state == *verdict))
          Set(&mark, *verdict);
      }
    });
  }

  void FillPairs(States states) {
    Repeat(states, [&](Mark& mark) {
      Mark* partner = Next(&mark, kRight);
      const auto verdict = SharedVerdict(Next(&mark, kLeft), Next(partner, kRight));
      if (!verdict || !states.Has(partner) || mark.state == *verdict || partner->state == *verdict) return;
      if (StateOf(Next(&mark, kLeft, 2)) != *verdict && StateOf(Next(partner, kRight, 2)) != *verdict) return;
      Set(&mark, *verdict);
      Set(partner, *verdict);
    });
  }

  // Two marks that end a row yield to the three before them.
  void OverrulePairsAtRowEnds(PrintTypeState state) {
    Pass(Only(state), [&](Mark& mark) {
      for (const Side outwards : {kLeft, kRight}) {
        Mark* last = Next(&mark, outwards);
        Mark* inner = Next(&mark, Opposite(outwards));
        const auto verdict = SharedVerdict(inner, Next(inner, Opposite(outwards)));
        if (!verdict || *verdict == state || StateOf(Next(inner, Opposite(outwards), 2)) != *verdict) continue;
        if (StateOf(last) != state || last->first[outwards].mark != nullptr || last->second[outwards].mark != nullptr)
          continue;
        Set(&mark, *verdict);
        Set(last, *verdict);
      }
    });
  }

  void FillOpenTriples() {
    Pass(kOpen, [&](Mark& mark) {
      const auto verdict = SharedVerdict(mark.second.left.mark, mark.second.right.mark);
      if (!verdict || !kOpen.Has(mark.first.left.mark) || !kOpen.Has(mark.first.right.mark)) return;
      for (Mark* one : {&mark, mark.first.left.mark, mark.first.right.mark}) Set(one, *verdict);
    });
  }

  // With `size_percent`, only level neighbours count of whose size the mark has less than that.
  void FollowUnanimousNeighbours(States states, std::optional<int> size_percent = {}) {
    Repeat(states, [&](Mark& mark) {
      const bool in_a_row =
          mark.first.left.mark || mark.second.left.mark || mark.first.right.mark || mark.second.right.mark;
      const Side side = in_a_row ? kLeft : kTop;
      PrintTypeState verdict = kAbsent;
      for (const Neighbour& n :
           {mark.first[side], mark.second[side], mark.first[Opposite(side)], mark.second[Opposite(side)]}) {
        if (n.mark == nullptr) continue;
        if (size_percent &&
            (n.overlap < kLevelOverlap || SizeAcross(mark, side) >= *size_percent * SizeAcross(*n.mark, side) / 100))
          continue;
        if (verdict != kAbsent && verdict != n.mark->state) return;
        verdict = n.mark->state;
      }
      if (IsDecided(verdict)) Set(&mark, verdict);
    });
  }

  // A dot or dash between two much larger marks.
  void FillSmallBetweenEquals(PrintTypeState state) {
    Pass(Only(state), [&](Mark& mark) {
      for (const Side side : {kLeft, kTop}) {
        const Mark* before = mark.second[side].mark;
        const Mark* after = mark.second[Opposite(side)].mark;
        if (Next(&mark, side) != nullptr || Next(&mark, Opposite(side)) != nullptr || before == nullptr ||
            after == nullptr)
          continue;
        const auto verdict = SharedVerdict(before, after);
        if (verdict && before != after &&
            2 * SizeAcross(mark, side) < std::min(SizeAcross(*before, side), SizeAcross(*after, side))) {
          Set(&mark, *verdict);
        }
        return;
      }
    });
  }

  // Nobody writes this small: first between machine print, then from a row's start up to it, then from it to the end.
  void SpreadMachinePrint(int max_height) {
    const auto follows_machine_print = [&](const Mark& mark) {
      const Neighbour& left = mark.first.left;
      return StateOf(left.mark) == kMachine && left.overlap > kLevelOverlap && left.mark->box.height() <= max_height;
    };
    const auto starts_row = [](const Mark& mark) { return mark.first.left.mark == nullptr; };
    SpreadFrom(follows_machine_print, max_height, /*to_row_end=*/false);
    SpreadFrom(starts_row, max_height, /*to_row_end=*/false);
    SpreadFrom(follows_machine_print, max_height, /*to_row_end=*/true);
  }

 private:
  static void Set(Mark* mark, PrintTypeState state) { mark->next_state = state; }

  bool Commit() {
    bool changed = false;
    for (Mark& mark : marks_) changed |= std::exchange(mark.state, mark.next_state) != mark.next_state;
    changed_ |= changed;
    return changed;
  }

  bool Pass(States states, auto rule) {
    for (Mark& mark : marks_) {
      if (states.Has(&mark)) rule(mark);
    }
    return Commit();
  }

  void Repeat(States states, auto rule) {
    for (int round = 0; round < kMaxRounds && Pass(states, rule); ++round) {
    }
  }

  // How many marks lie between this one and machine print to its right, in a level row of low marks.
  static std::optional<int> StepsToMachinePrint(const Mark& mark, int max_height, bool to_row_end) {
    const Mark* next = mark.first.right.mark;
    for (int steps = 0; steps + 1 < kLongestWalk; ++steps, next = next->first.right.mark) {
      if (next == nullptr) return to_row_end ? std::optional(steps) : std::nullopt;
      const Neighbour& right = next->first.right;
      if (next->box.height() > max_height || (right.mark != nullptr && right.overlap <= kLevelOverlap)) break;
      if (next->state == kMachine) return steps;
    }
    return std::nullopt;
  }

  void SpreadFrom(auto is_start, int max_height, bool to_row_end) {
    for (Mark& mark : marks_) {
      if (mark.state == kMachine || mark.box.height() > max_height || !is_start(mark)) continue;
      const int steps = StepsToMachinePrint(mark, max_height, to_row_end).value_or(-1);
      for (int step = 0; step <= steps; ++step) Set(Next(&mark, kRight, step), kMachine);
    }
    Commit();
  }

  PrintTypeComponents& marks_;
  bool changed_ = false;
};

void SmoothOnce(Smoother& smoother) {
  smoother.FillBetweenEquals(kOpen, 2);
  smoother.FillBetweenEquals(Only(kMachine), 3);
  smoother.FillBetweenEquals(Only(kHand), 2);
  smoother.FollowAtRowEnds(kOpen, 1);
  for (const PrintTypeState verdict : {kMachine, kHand}) smoother.FollowAtRowEnds(Only(verdict), 2);
  smoother.FillPairs(kOpenOrUnsure);
  for (const PrintTypeState verdict : {kMachine, kHand}) smoother.FillPairs(Only(verdict));
  for (const PrintTypeState verdict : {kMachine, kHand})
    smoother.FillPairs({.open = true, .unsure = true, .verdict = verdict});
  for (const PrintTypeState verdict : {kMachine, kHand}) smoother.OverrulePairsAtRowEnds(verdict);
  smoother.FillOpenTriples();
  smoother.FollowUnanimousNeighbours(kOpen);
}

}  // namespace

void SmoothPrintTypeStates(PrintTypeComponents& marks, int dpi) {
  for (Mark& mark : marks) mark.next_state = mark.state;
  Smoother smoother(marks);
  for (int round = 0; round < kMaxRounds; ++round) {
    SmoothOnce(smoother);
    if (!smoother.TakeChanged()) break;
  }
  smoother.FillOpenTriples();
  smoother.FollowUnanimousNeighbours(kOpen);
  smoother.FillSmallBetweenEquals(kMachine);
  smoother.FillSmallBetweenEquals(kHand);
  smoother.FollowUnanimousNeighbours(Only(kMachine), 200);
  smoother.FollowUnanimousNeighbours(Only(kHand), 150);
  smoother.SpreadMachinePrint(dpi / 8);
  smoother.SpreadMachinePrint(dpi / 7);
}

}  // namespace yelm
