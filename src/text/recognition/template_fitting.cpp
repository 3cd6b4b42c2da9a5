/*
 * Reads a line as a field of known length by choosing how many characters each segment stands for.
 * FitCellsToTemplate lays out the places of the field, adds missing punctuation if the segments
 * cannot fill them, and lets Spreading walk through the ways of dealing the places out.
 * ReadSpreading scores each way under the masks of its places, and the best one gets the field's
 * blanks put back. An empty result means that the field does not fit.
 */
#include "text/recognition/template_fitting.h"

#include "text/recognition/class_masks.h"
#include "text/recognition/split_rules.h"

namespace yelm {
namespace {

using Candidates = Vector<SplitCandidates>;

constexpr int kMaxScoredSpreadings = 1000;
constexpr char kAnyCharacter = '*';
constexpr double kLiteralMargin = 0.1;
constexpr int kOuterBlankWidth = 10;  // pixels

// For each character of the field, the index of its group. Empty for a field that no line can hold.
Vector<int> GroupsOfPlaces(const ParsedFieldTemplate& field) {
  // Lone blanks get no place, since no segment shows them; AdjustAndInsertBlanks puts them back.
  // Three digits, a blank and two letters give 0, 0, 0, 2, 2.
  Vector<int> groups;
  for (int i = 0; i < Count(field.Groups); ++i) {
    const TemplateGroup& group = field.Groups[i];
    if (group.Min == 1 && group.Allowed.IsOnly(' ')) continue;
    // Compared with the room that is left, so a large Min cannot overflow a sum.
    if (group.Min > kMaxAssembledCells - Count(groups)) return {};
    groups.insert(groups.end(), group.Min, i);
  }
  return groups;
}

int TotalCapacity(const Candidates& candidates) {
  int total = 0;
  for (const SplitCandidates& candidate : candidates) total += candidate.capacity();
  return total;
}

String LiteralPattern(const ParsedFieldTemplate& field) {
  String pattern;
  for (const TemplateGroup& group : field.Groups) {
    const char first = group.Allowed.First();
    const bool is_literal = group.Max == 1 && group.Allowed.IsOnly(first) && Contains("-.,'", first);
    pattern.append(group.Min, is_literal ? first : kAnyCharacter);
  }
  return pattern;
}

CharacterCell LiteralBefore(const Candidates& candidates, int index, char literal) {
  const CharacterCell& next = candidates[index].whole;
  // The literal fills the gap between its neighbours. Before a first cell from 50 to 60 it spans
  // 40 to 49, as 2 * 50 - 60 = 40.
  const int left =
      index > 0 ? candidates[index - 1].whole.box.right + 1 : std::max(0, 2 * next.box.left - next.box.right);
  // Takes over the classes of its neighbour, as the masks are built from those of the first
  // candidate, which may be this one.
  return {.box = {left, next.box.top, next.box.left - 1, next.box.bottom},
          .Best = literal,
          .Second = literal,
          .Margin = kLiteralMargin,
          .Scores = {next.Scores.classes}};
}

void InsertTemplateLiterals(Candidates& candidates, const ParsedFieldTemplate& field) {
  const String pattern = LiteralPattern(field);
  // Stops once the shortfall is made up: a pattern of 8, a capacity of 6 and 5 candidates allow
  // two insertions, up to 7.
  const int wanted = std::min(kMaxLineCharacters, Count(pattern) - TotalCapacity(candidates) + Count(candidates));
  for (int i = 0, place = 0; i < Count(candidates) && Count(candidates) < wanted && place < Count(pattern); ++i) {
    const bool shows_literal = candidates[i].whole.Best == pattern[place];
    const bool can_split = candidates[i].capacity() > 1;
    // A cell that cannot be split and reads as something else gets the literal before it. One that
    // cannot be split and reads as the literal is taken to be it.
    if (pattern[place] != kAnyCharacter && shows_literal == can_split) {
      candidates.insert(candidates.begin() + i, {LiteralBefore(candidates, i, pattern[place])});
    }
    place += candidates[i].capacity();
  }
}

// Walks through the ways of giving each cell none to three of the places, those that favour early cells first.
class Spreading {
 public:
  explicit Spreading(const Candidates& candidates) : candidates_(candidates), choices_(candidates.size()) {}

  const Vector<int>& choices() const { return choices_; }

  // False if places are left over or if no way gets by with the splits that exist.
  bool FirstChoice(int places) { return Fill(0, places) == 0 && SkipUnmadeSplits(); }
  bool NextChoice() { return GiveUpPlace(Count(choices_) - 1) && SkipUnmadeSplits(); }

 private:
  // Gives the places that are left over.
  int Fill(int first_cell, int places) {
    for (int i = first_cell; i < Count(choices_); ++i) {
      choices_[i] = std::min(candidates_[i].capacity(), places);
      places -= choices_[i];
    }
    return places;
  }

  // The last cell up to `last_cell` that can hands a place to those after it.
  bool GiveUpPlace(int last_cell) {
    int given_after = 0;
    int capacity_after = 0;
    for (int i = Count(choices_) - 1; i >= 0; --i) {
      // A place can move only if a later cell has room. Two cells of capacity 3 with 4 places go
      // through 3+1, 2+2 and 1+3.
      if (i <= last_cell && choices_[i] > 0 && given_after < capacity_after) {
        --choices_[i];
        Fill(i + 1, given_after + 1);
        return true;
      }
      given_after += choices_[i];
      capacity_after += candidates_[i].capacity();
    }
    return false;
  }

  // A cell may have thirds without having halves. All the ways that begin by asking it for two are passed at once.
  bool SkipUnmadeSplits() {
    for (int i = 0; i < Count(choices_); ++i) {
      if (choices_[i] != 2 || !candidates_[i].halves.empty()) continue;
      if (!GiveUpPlace(i)) return false;
      // Starts over, as this cell or an earlier one has changed and the cells after it were filled
      // anew.
      i = -1;
    }
    return true;
  }

  const Candidates& candidates_;
  Vector<int> choices_;
};

// The cells that a spreading yields, each read under the masks of its place, and how sure they are together.
struct FieldReading {
  Cells cells;
  double score = -1;
};

void ReadSpreading(const Candidates& candidates, const Vector<int>& choices, std::span<const ClassMasks> place_masks,
                   FieldReading& reading) {
  reading.cells.clear();
  reading.score = 0;
  for (int i = 0; i < Count(candidates); ++i) {
    for (const CharacterCell& part : candidates[i].Parts(choices[i])) {
      const ClassMasks& masks = place_masks[reading.cells.size()];
      ApplyClassMasks(reading.cells.emplace_back(part), masks);
    }
    // Weighted by places, so that ways of dealing out the same total compare fairly: halves at 0.5
    // and 0.3 add 2 * 0.3 = 0.6, as much as a whole at 0.3 would for two places. A cell given no
    // place is left out and adds nothing.
    reading.score += choices[i] * SmallestMargin(std::span(reading.cells).last(choices[i]));
  }
}

Rect BlankBoxAt(const Cells& cells, int position) {
  if (position == 0) {
    const Rect& next = cells[0].box;
    return {next.left - kOuterBlankWidth, next.top, next.left - 1, next.bottom};
  }
  const Rect& previous = cells[position - 1].box;
  const int right = position < Count(cells) ? cells[position].box.left - 1 : previous.right + kOuterBlankWidth;
  return {previous.right + 1, previous.top, right, previous.bottom};
}

void AdjustAndInsertBlanks(Cells& cells, const ParsedFieldTemplate& field) {
  int position = 0;
  for (const TemplateGroup& group : field.Groups) {
    if (group.Min == 1 && group.Allowed.First() == ' ') {
      // If the blank does not go in, the next group starts at the same position.
      if (InsertCell(cells, position, BlankCell(BlankBoxAt(cells, position)))) ++position;
      continue;
    }
    for (const int end = std::min(position + group.Min, Count(cells)); position < end; ++position) {
      cells[position].Best = AdjustToGroupSet(group.Allowed, cells[position].Best);
    }
  }
}

}  // namespace

Result<Cells> FitCellsToTemplate(Candidates& candidates, const ParsedFieldTemplate& field, bool insert_literals) {
  const Vector<int> place_groups = GroupsOfPlaces(field);
  if (place_groups.empty()) return Cells();
  if (insert_literals && TotalCapacity(candidates) < Count(place_groups)) InsertTemplateLiterals(candidates, field);
  // Made after the literals are in, since it refers to the candidates and sizes its choices by
  // their count.
  Spreading spreading(candidates);
  if (!spreading.FirstChoice(Count(place_groups))) return Cells();

  Vector<ClassMasks> place_masks;
  for (const int group : place_groups) {
    YELM_ASSIGN(const ClassMasks masks,
                BuildClassMasks(candidates[0].whole.Scores.classes, field.Groups[group].Allowed));
    place_masks.push_back(masks);
  }

  FieldReading best;
  FieldReading tried;
  int scored = 0;
  do {
    ReadSpreading(candidates, spreading.choices(), place_masks, tried);
    // On an equal score the earlier way stays, which is the one that favours early cells.
    if (tried.score > best.score) std::swap(tried, best);
  } while (++scored < kMaxScoredSpreadings && spreading.NextChoice());

  AdjustAndInsertBlanks(best.cells, field);
  NormalizeBoxes(best.cells);
  return std::move(best.cells);
}

}  // namespace yelm
