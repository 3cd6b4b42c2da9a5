/*
 * Settles which of several overlapping lines is the real one, across shades and across directions.
 * Nested pairs are judged first, by area between dark and light and by shared marks within one
 * shade. Lines whose marks are all covered by characters of crossing lines go last. Each step
 * works on what the steps before it have left.
 */
#include "text/finder/shade_conflicts.h"

#include "imaging/geometry/measures.h"

namespace yelm {
namespace {

constexpr int kSameAreaPercent = 90;
constexpr int kMaxCrossingLines = 99;

enum class Loser { kNeither, kInner, kOuter };

// Asks `judge` about each pair of which one line lies inside the other.
void ResolveNesting(LineList& first, LineList& second, auto judge) {
  Vector<bool> first_lost(first.lines.size());
  Vector<bool> second_lost(second.lines.size());
  for (size_t a = 0; a < first.lines.size(); ++a) {
    // Brought into the second list's view once, so that the boxes can be compared directly.
    const Rect box = second.view.FromPage(first.PageBox(first.lines[a]));
    for (size_t b = 0; b < second.lines.size() && !first_lost[a]; ++b) {
      const Containment nesting = TestRectangleContainment(box, second.lines[b].box);
      // A line that has already lost takes no further part, and so cannot remove others.
      if (second_lost[b] || nesting == Containment::kNeither) continue;
      const bool first_is_inner = nesting == Containment::kFirstInSecond;
      const Loser loser =
          first_is_inner ? judge(first.lines[a], second.lines[b]) : judge(second.lines[b], first.lines[a]);
      // `judge` speaks of inner and outer, which this maps back to the lists: if the first line is
      // the outer one and the outer loses, both sides are false and the first is marked.
      if (loser != Loser::kNeither)
        ((loser == Loser::kInner) == first_is_inner ? first_lost[a] : second_lost[b]) = true;
    }
  }
  RemoveLines(first.lines, first_lost);
  RemoveLines(second.lines, second_lost);
}

// An outer line that is hardly larger is the ground around the inner one's letters.
Loser ByArea(const CandidateLine& inner, const CandidateLine& outer) {
  // With an outer area of 1000, an inner one of 901 removes the outer line, while one of 900 is
  // itself removed.
  return inner.box.area() > outer.box.area() * kSameAreaPercent / 100 ? Loser::kOuter : Loser::kInner;
}

// Mark numbers can be compared only within one shade, as each shade has its own components. A
// single mark of its own saves the inner line.
Loser ByMembers(const CandidateLine& inner, const CandidateLine& outer) {
  const auto is_shared = [&](const LineMember& member) {
    return std::ranges::count(outer.members, member.mark, &LineMember::mark) > 0;
  };
  return std::ranges::all_of(inner.members, is_shared) ? Loser::kInner : Loser::kNeither;
}

// Removes the lines all of whose marks lie within the characters of lines that cross them.
void RemoveExplainedLines(LineList& list, const std::array<const LineList*, 2>& crossing_lists) {
  std::erase_if(list.lines, [&](const CandidateLine& line) {
    int crossing_count = 0;
    Vector<Rect> characters;
    for (const LineList* others : crossing_lists) {
      const Rect box = others->view.FromPage(list.PageBox(line));
      for (const CandidateLine& other : others->lines) {
        if (!TestRectanglesOverlap(box, other.box)) continue;
        // With more crossing lines than this, the line is kept without looking at its marks.
        if (++crossing_count > kMaxCrossingLines) return false;
        for (const LineMember& member : other.members)
          characters.push_back(list.view.FromPage(others->view.ToPage(member.box)));
      }
    }
    return std::ranges::all_of(line.members, [&](const LineMember& member) {
      return std::ranges::any_of(characters, [&](const Rect& character) { return character.Contains(member.box); });
    });
  });
}

}  // namespace

void ResolveShadeConflicts(LineSet& dark, LineSet& light) {
  ResolveNesting(dark.horizontal, light.horizontal, ByArea);
  ResolveNesting(dark.vertical, light.vertical, ByArea);
  ResolveNesting(dark.horizontal, light.vertical, ByArea);
  ResolveNesting(dark.vertical, light.horizontal, ByArea);
  for (LineSet* set : {&dark, &light}) ResolveNesting(set->horizontal, set->vertical, ByMembers);
  for (LineSet* set : {&dark, &light}) {
    // The lists are pruned one after the other, so two crossing lines cannot explain each other
    // away: once the first is gone, it no longer covers the second.
    RemoveExplainedLines(set->horizontal, {&dark.vertical, &light.vertical});
    RemoveExplainedLines(set->vertical, {&dark.horizontal, &light.horizontal});
  }
}

}  // namespace yelm
