/*
 * Decides which line each loose mark belongs to. Within each list, lines that overlap first give
 * up small marks that lie nearer to the other line. Marks then left in no line at all are offered
 * to the level lines beside them, and finally specks and empty lines go. The flags in in_a_line
 * link these stages, and UpdateStatistics follows each change of members because the next stage
 * reads boxes and stroke widths.
 */
#include "text/finder/member_settling.h"

#include <cstdlib>

#include "imaging/geometry/measures.h"

namespace yelm {
namespace {

constexpr int kMaxStrokeDifference = 2;  // pixels
constexpr int kScannerEdge = 4;          // pixels

// Only `a` may be empty; an empty `b` would distort the result, so callers pass rows they have
// found.
Span United(Span a, Span b) { return a.empty() ? b : Span{std::min(a.first, b.first), std::max(a.last, b.last)}; }

// How far apart the facing ends of two spans lie, as lines measure the distance of a mark: touching spans are 1 apart,
// and only overlapping ones 0.
int DistanceBetween(Span a, Span b) { return std::max({0, a.first - b.last, b.first - a.last}); }

// The rows of the characters around a small mark in its own line.
Span OwnRows(const PageMarks& marks, const CandidateLine& line, int position) {
  // Walks outwards to the left and then to the right, passing over small marks. The nearest big
  // member on each side counts even if it stands clear of the mark; those beyond it count only
  // while they overlap the mark. The result is empty if the line has no big member.
  Span rows;
  for (const int step : {-1, 1}) {
    bool is_nearest = true;
    for (int i = position + step; i >= 0 && i < Count(line.members); i += step) {
      const LineMember& member = line.members[i];
      if (!marks.IsBig(member.mark)) continue;
      const bool overlaps = TestRectanglesOverlap(member.box, line.members[position].box);
      if (std::exchange(is_nearest, false) || overlaps) rows = United(rows, member.box.rows());
      if (!overlaps) break;
    }
  }
  return rows;
}

// The rows of the characters that another line has around the same place.
Span RivalRows(const PageMarks& marks, const CandidateLine& rival, const Rect& box) {
  Span before;
  Span after;
  for (const LineMember& member : rival.members) {
    if (!marks.IsBig(member.mark)) continue;
    // Returning the mark's own rows makes the distance 0, so a rival whose character overlaps the
    // mark beats any line that is at some distance.
    if (TestRectanglesOverlap(member.box, box)) return box.rows();
    // With members in order from left to right, the last one before the mark and the first one
    // after it are its neighbours.
    if (member.box.right < box.left) before = member.box.rows();
    if (member.box.left > box.right && after.empty()) after = member.box.rows();
  }
  return after.empty() ? before : United(before, after);
}

void CedeSmallMarks(PageMarks& marks, CandidateLine& line, const CandidateLine& rival) {
  const size_t count_before = line.members.size();
  // Going backwards keeps the positions still to be visited valid when a member is erased.
  for (int i = Count(line.members) - 1; i >= 0; --i) {
    if (marks.IsBig(line.members[i].mark)) continue;
    const Rect box = line.members[i].box;
    const Span own = OwnRows(marks, line, i);
    if (own.empty() || DistanceBetween(box.rows(), own) == 0) continue;
    const Span other = RivalRows(marks, rival, box);
    // For a mark in rows 30 to 32, own rows 10 to 25 are 5 away and rival rows 36 to 50 are 4
    // away, so the mark goes. On a tie it stays. It is not added to the rival here: if no line
    // holds it, AttachStrays treats it as a stray.
    if (!other.empty() && DistanceBetween(box.rows(), other) < DistanceBetween(box.rows(), own)) {
      line.members.erase(line.members.begin() + i);
    }
  }
  if (line.members.size() < count_before) line.UpdateStatistics(marks);
}

void SettleSharedMarks(PageMarks& marks, Vector<CandidateLine>& lines) {
  for (CandidateLine& line : lines) {
    for (const CandidateLine& rival : lines) {
      if (&rival != &line && TestRectanglesOverlap(line.box, rival.box)) CedeSmallMarks(marks, line, rival);
    }
  }
}

struct Attachment {
  LineMember member;
  CandidateLine* line = nullptr;
  int distance = INT_MAX;

  // The limit is 1.2 line heights: at height 25 a distance of 29 is near and 30 is not. An
  // Attachment without a line is not near.
  bool is_near() const { return line != nullptr && distance < line->box.height() * 12 / 10; }
};

// The nearer of the two level lines on either side of a stray, among those printed with a like stroke.
Attachment ChooseLine(PageMarks& marks, Vector<CandidateLine>& lines, const LineMember& stray) {
  Attachment before{stray};
  Attachment after{stray};
  for (CandidateLine& line : lines) {
    if (stray.box.top < line.box.top || stray.box.bottom > line.box.bottom) continue;
    const auto offer = [&](Attachment& best, int distance) {
      // The distance is positive only if the line lies wholly on the side in question, so each
      // line can serve at most one of the two.
      if (distance > 0 && distance < best.distance) best = {stray, &line, distance};
    };
    offer(before, stray.box.left - line.box.right);
    offer(after, line.box.left - stray.box.right);
  }
  if (!before.is_near() && !after.is_near()) return {};
  for (Attachment* choice : {&before, &after}) {
    if (choice->line != nullptr &&
        std::abs(marks.StrokeWidth(stray.mark) - choice->line->StrokeWidth) > kMaxStrokeDifference) {
      *choice = {};
    }
  }
  // What is left may be a distant line whose nearer counterpart failed the stroke test, so the
  // caller has to ask is_near again.
  return before.distance < after.distance ? before : after;
}

void AttachStrays(PageMarks& marks, LineList& list, Vector<bool>& in_a_line) {
  Vector<Attachment> attachments;
  for (const Vector<int>* candidates : {&marks.big(), &marks.small()}) {
    for (const int mark : *candidates) {
      if (in_a_line[mark]) continue;
      const Attachment choice = ChooseLine(marks, list.lines, {mark, list.view.FromPage(marks.component(mark).box)});
      // Choices are made against the lines as they stand before any stray is added. The stored
      // pointers stay valid because the list itself is not resized until all are attached.
      if (choice.is_near()) attachments.push_back(choice);
    }
  }
  StableSort(attachments, [](const Attachment& a, const Attachment& b) { return a.distance < b.distance; });
  for (const Attachment& attachment : attachments) {
    attachment.line->Add(attachment.member);
    attachment.line->UpdateStatistics(marks);
    in_a_line[attachment.member.mark] = true;
  }
}

void RemoveMembers(PageMarks& marks, CandidateLine& line, auto is_unwanted) {
  if (std::erase_if(line.members, is_unwanted) > 0) line.UpdateStatistics(marks);
}

void RemoveSpecks(PageMarks& marks, CandidateLine& line, int page_width) {
  RemoveMembers(marks, line, [&](const LineMember& member) {
    const Rect& box = member.box;
    return box.width() < kScannerEdge && (box.left < kScannerEdge || box.right > page_width - kScannerEdge);
  });
  // The heavier the print, the larger its dots.
  const int least_pixels = line.StrokeWidth >= 5 ? 9 : line.StrokeWidth >= 3 ? 4 : 0;
  RemoveMembers(marks, line,
                [&](const LineMember& member) { return marks.component(member.mark).pixelCount < least_pixels; });
}

}  // namespace

void SettleMembers(PageMarks& marks, LineSet& set) {
  Vector<bool> in_a_line(marks.count());
  for (LineList* list : set.lists()) {
    SettleSharedMarks(marks, list->lines);
    for (const CandidateLine& line : list->lines) {
      // Both lists must be entered before either attaches strays, or a mark held by a vertical
      // line would look free to a horizontal one.
      for (const LineMember& member : line.members) in_a_line[member.mark] = true;
    }
  }
  for (LineList* list : set.lists()) {
    AttachStrays(marks, *list, in_a_line);
    for (CandidateLine& line : list->lines) RemoveSpecks(marks, line, list->view.size().width);
    std::erase_if(list->lines, [](const CandidateLine& line) { return line.members.empty(); });
  }
}

}  // namespace yelm
