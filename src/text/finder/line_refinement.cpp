/*
 * Reduces the rough lines of each list to those worth keeping. RefineLines first joins and prunes
 * within each list, then weighs horizontal against vertical over the whole set. After that it
 * drops weak lines without support, removes doubled members, sorts, and brings the statistics up
 * to date. Horizontal lines may then be cut at wide gaps before SettleMembers deals with the loose
 * marks.
 */
#include "text/finder/line_refinement.h"

#include "core/arithmetic.h"
#include "imaging/bitonal/black_counts.h"
#include "imaging/geometry/measures.h"
#include "text/finder/member_settling.h"

namespace yelm {
namespace {

constexpr double kDecisiveBalance = 0.1;
constexpr double kUninformativeLength = 3;  // characters; so short a line says nothing about the page's orientation
constexpr int kLeastGap = 10;               // pixels

// Shared rows are measured against the lower of the two boxes, so a low piece can join a tall
// line. With a JoinOverlapRatio of 0.5 and heights of 20 and 30, more than 10 rows must be shared.
bool ArePieces(const Rect& a, const Rect& b, const FindTextSettings& settings) {
  const double shared_rows = ComputeIntervalOverlap(a.rows(), b.rows()).length;
  if (shared_rows <= settings.JoinOverlapRatio * std::min(a.height(), b.height())) return false;
  const IntervalOverlap along = ComputeIntervalOverlap(a.columns(), b.columns());
  return along.kind != IntervalOverlap::Kind::kApart || settings.OverlapExtra + along.length > 0;
}

// TallCount and MaxCharHeight are carried over here because ResolveOrientation reads both before
// RefineLines calls UpdateStatistics.
void Absorb(CandidateLine& line, const CandidateLine& piece) {
  for (const LineMember& member : piece.members) line.Add(member);
  line.TallCount += piece.TallCount;
  line.MaxCharHeight = std::max(line.MaxCharHeight, piece.MaxCharHeight);
}

// From -1, when all speaks for vertical text, to 1.
double OrientationBalance(LineSet& set) {
  double balance = 0;
  double total = 0;
  for (const LineList* list : set.lists()) {
    for (const CandidateLine& line : list->lines) {
      // Length is counted in character heights, less the part that proves nothing: a width sum of
      // 200 at height 20 weighs 10 - 3 = 7, and a sum of 60 weighs 0. If no line has weight, the
      // balance is 0 and both lists stay.
      const double weight =
          std::max(0.0, static_cast<double>(line.CharWidthSum) / line.MaxCharHeight - kUninformativeLength);
      balance += (list == &set.horizontal ? 1 : -1) * line.AspectScore * weight;
      total += weight;
    }
  }
  return total > 0 ? balance / total : 0;
}

void RemoveCrossingLines(LineList& losers, const LineList& winners) {
  std::erase_if(losers.lines, [&](const CandidateLine& line) {
    // Boxes of different views cannot be compared directly, so this one goes through page
    // coordinates into the winners' view.
    const Rect box = winners.view.FromPage(losers.PageBox(line));
    int strong = 0;
    int weak = 0;
    for (const CandidateLine& other : winners.lines) {
      if (TestRectanglesOverlap(box, other.box)) ++(other.strong ? strong : weak);
    }
    // One strong crossing line is enough to remove a weak line, but a strong line falls only to
    // two. Weak crossing lines count once they are as many as the line's tall characters.
    return strong > (line.strong ? 1 : 0) || weak >= line.TallCount;
  });
}

void ResolveOrientation(LineSet& set) {
  const double balance = OrientationBalance(set);
  if (balance > kDecisiveBalance) RemoveCrossingLines(set.vertical, set.horizontal);
  if (balance < -kDecisiveBalance) RemoveCrossingLines(set.horizontal, set.vertical);
}

// A line that was found both upright and upside down has its members twice.
void RemoveDuplicateMembers(Vector<CandidateLine>& lines, int mark_count) {
  // Each slot names the last line that held the mark. A repeat within one line therefore goes,
  // while the same mark in another line stays, and nothing has to be cleared between lines.
  Vector<const CandidateLine*> seen_in(mark_count);
  for (CandidateLine& line : lines) {
    std::erase_if(line.members,
                  [&](const LineMember& member) { return std::exchange(seen_in[member.mark], &line) == &line; });
  }
}

// The middle of the first wide gap in a horizontal line. A few stray pixels neither fill a column nor end a gap.
std::optional<int> FindWideGap(ImageView image, const CandidateLine& line) {
  // Height 50 asks for 15 columns and tolerates 3; height 20 would ask for 6, which is raised to
  // 10, and tolerates 2.
  const int least_width = std::max(kLeastGap, 3 * line.MaxCharHeight / 10);
  const int tolerance = std::clamp(line.MaxCharHeight / 10, 1, 3);
  const Rect window = line.box.Grown(1, 1).ClippedTo(image.bounds());
  const Vector<int> ink = CountBlackPixelsPerColumn(image, window);
  Span gap;
  for (int x = window.left; x <= window.right; ++x) {
    // At a tolerance of 2, a single inked column between light ones is bridged, since the gap
    // closes only when x is 2 past its last light column.
    if (ink[x - window.left] < tolerance) {
      gap = {gap.empty() ? x : gap.first, x};
    } else if (!gap.empty() && x - gap.last >= tolerance) {
      // A gap at the left edge of the box is margin and does not count. Nor does one that runs to
      // the end of the window, because no ink closes it.
      if (gap.length() >= least_width && gap.first >= line.box.left + tolerance) return gap.first + gap.length() / 2;
      gap = {};
    }
  }
  return std::nullopt;
}

void BreakLinesAtGaps(PageMarks& marks, Vector<CandidateLine>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    Vector<LineMember>& members = lines[i].members;
    const int middle = FindWideGap(marks.image(), lines[i]).value_or(INT_MAX);
    // Members must run from left to right, since all from the first match on move to the new line.
    // Without a gap, middle is INT_MAX and nothing matches.
    const auto split =
        std::ranges::find_if(members, [&](const LineMember& member) { return member.box.left >= middle; });
    if (split == members.begin() || split == members.end()) continue;
    CandidateLine rest = lines[i];
    rest.members.assign(split, members.end());
    members.erase(split, members.end());
    lines[i].UpdateStatistics(marks);
    rest.UpdateStatistics(marks);
    // Placed right after the current line, the rest is searched next, so a line with several gaps
    // breaks several times. Insertion may move the lines, so `members` must not be used after it.
    lines.insert(lines.begin() + static_cast<ptrdiff_t>(i) + 1, std::move(rest));
  }
}

}  // namespace

void JoinLinePieces(Vector<CandidateLine>& lines, const FindTextSettings& settings) {
  Vector<bool> absorbed(lines.size());
  const auto first_partner = [&](int line) {
    int other = 0;
    while (other < Count(lines) &&
           (other == line || absorbed[other] ||
            !ArePieces(lines[std::min(line, other)].box, lines[std::max(line, other)].box, settings))) {
      ++other;
    }
    return other;
  };
  // Only the line that has just grown can have gained a partner, so the search follows that one.
  for (int start = 0; start < Count(lines); ++start) {
    for (int line = start, other = 0; !absorbed[line] && (other = first_partner(line)) < Count(lines);) {
      if (other < line) std::swap(line, other);
      Absorb(lines[line], lines[other]);
      absorbed[other] = true;
    }
  }
  RemoveLines(lines, absorbed);
}

void RemoveContainedLines(Vector<CandidateLine>& lines) {
  Vector<bool> contained(lines.size());
  for (size_t a = 0; a < lines.size(); ++a) {
    for (size_t b = a + 1; b < lines.size() && !contained[a]; ++b) {
      if (contained[b]) continue;
      contained[b] = lines[a].box.Contains(lines[b].box);
      // Testing contained[b] first keeps two equal boxes from removing each other.
      contained[a] = !contained[b] && lines[b].box.Contains(lines[a].box);
    }
  }
  RemoveLines(lines, contained);
}

void RemoveUnsupportedLines(Vector<CandidateLine>& lines, const FindTextSettings& settings, int dpi) {
  const int above = ScaleToResolution(settings.DistAboveLine, dpi, 200);
  const int below = ScaleToResolution(settings.DistBelowLine, dpi, 200);
  Vector<bool> unsupported;
  for (const CandidateLine& line : lines) {
    const auto supports = [&](const CandidateLine& other) {
      return other.strong && IsSupportedBy(line, other, above, below);
    };
    // Flags are gathered before anything is removed, so the outcome does not depend on the order
    // of the lines.
    unsupported.push_back(!line.strong && std::ranges::none_of(lines, supports));
  }
  RemoveLines(lines, unsupported);
}

void RefineLines(PageMarks& marks, const FindTextSettings& settings, LineSet& set) {
  for (LineList* list : set.lists()) {
    JoinLinePieces(list->lines, settings);
    RemoveContainedLines(list->lines);
  }
  // This comes before the support test, so that lines on the losing side can no longer hold up
  // weak ones.
  ResolveOrientation(set);
  for (LineList* list : set.lists()) {
    RemoveUnsupportedLines(list->lines, settings, marks.image().x_dpi());
    RemoveDuplicateMembers(list->lines, marks.count());
    StableSort(list->lines, [](const CandidateLine& a, const CandidateLine& b) {
      return std::pair(a.box.top, a.box.left) < std::pair(b.box.top, b.box.left);
    });
    for (CandidateLine& line : list->lines) line.UpdateStatistics(marks);
  }
  if (settings.BreakOnGaps) BreakLinesAtGaps(marks, set.horizontal.lines);
  SettleMembers(marks, set);
}

}  // namespace yelm
