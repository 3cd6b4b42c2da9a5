/*
 * Groups the big marks of a page, seen in one of its turns, into candidate text lines and appends
 * them to a LineSet. A CharacterPool ranks the rows on which tall marks end and chains
 * neighbouring characters near each row into seeds; a mark taken by one line is barred from the
 * others. BuildLinesAtAngle then extends the seeds, adds shorter lines level with them, joins
 * pieces, scores shapes and takes in dots and commas. BuildLineCoresAtAngle stops after the seeds.
 * Both end by turning the boxes into the view of the list that receives them.
 */
#include "text/finder/line_building.h"

#include <cstdlib>
#include <numeric>

#include "core/arithmetic.h"
#include "text/finder/line_refinement.h"

namespace yelm {
namespace {

constexpr int kStrongSeed = 3;     // characters
constexpr int kMaxBusyLines = 10;  // rows or columns that a large mark may have before it is taken for a picture
constexpr int kMaxEmptiness = 5;   // box area for each pixel of a wide mark
constexpr int kMaxPunctuationRounds = 3;

struct Character : LineMember {
  bool used = false;
};

int BottomOf(const LineMember& member) { return member.box.bottom; }

// The big marks of a page in one view, from which lines take their members.
class CharacterPool {
 public:
  // A busy mark larger than `picture_size` is no character.
  CharacterPool(const PageMarks& marks, const PageView& view, const FindTextSettings& settings, Resolution picture_size)
      : settings_(settings) {
    for (const int mark : marks.big()) {
      const Rect box = view.FromPage(marks.component(mark).box);
      // An excluded mark starts out as used, so no line takes it, though a tall one still votes
      // for its base line.
      const bool excluded =
          IsRuleOrFrame(marks.component(mark), box, view) || IsPicture(marks, mark, box, view, picture_size);
      (box.height() >= settings.MinCompHeight ? tall_ : low_).push_back({{mark, box}, excluded});
    }
    // The binary searches by bottom edge need this order. Afterwards neither vector may gain or
    // lose an entry, for chains and spans point into them.
    for (Vector<Character>* characters : {&tall_, &low_}) {
      StableSort(*characters, [](const Character& a, const Character& b) {
        return std::pair(a.box.bottom, a.box.left) < std::pair(b.box.bottom, b.box.left);
      });
    }
    RankBaseLines(view.size().height);
  }

  // From each base line, the most popular first, with at least `required` characters to a line.
  void GrowLines(int required, int dpi, Vector<CandidateLine>& lines) {
    const int above = ScaleToResolution(settings_.DistAboveLine, dpi, 200);
    const int below = ScaleToResolution(settings_.DistBelowLine, dpi, 200);
    // A character taken on one row is used up for the next, so rows ranked higher get the first
    // pick.
    for (const int row : base_lines_) GrowLinesInBand({row - above, row + below}, required, lines);
  }

  // Takes in the characters that continue the line, and then the punctuation within it.
  void Extend(CandidateLine& line) {
    // The reach stays as it was at the start, while the ends it is measured from move out as the
    // line grows. A mark must be more than a quarter as high as the tallest member, which leaves
    // lower ones to the punctuation rounds.
    const int reach = settings_.HorzAllowedMult * line.box.height();
    const int least_height = line.TallestMember() / 4;
    const auto continues = [&](const Rect& box) {
      return box.right >= line.box.left - reach && box.left <= line.box.right + reach && box.height() > least_height;
    };
    while (AddLevelCharacters(line, continues)) {
    }
    const auto punctuates = [&](const Rect& box) {
      return box.left >= line.box.left - line.MaxCharHeight && box.right <= line.box.right + line.MaxCharHeight &&
             box.height() > 1 &&
             (!box.rows().ClippedTo(line.box.rows()).empty() || !box.columns().ClippedTo(line.box.columns()).empty());
    };
    for (int round = 0; round < kMaxPunctuationRounds && AddLevelCharacters(line, punctuates); ++round) {
    }
  }

 private:
  using Chain = Vector<Character*>;

  static bool IsRuleOrFrame(const Component& component, const Rect& box, const PageView& view) {
    // A box of 300 by 20 pixels around 900 black ones gives 6000 / 900 = 6 and is excluded; with
    // 1200 black ones it gives 5 and stays.
    return (3 * box.height() < box.width() && box.area() / component.pixelCount > kMaxEmptiness) ||
           box.height() == view.size().height || box.width() == view.size().width;
  }

  static bool IsPicture(const PageMarks& marks, int mark, const Rect& box, const PageView& view, Resolution size) {
    const bool sideways = SwapsAxes(view.turn);
    if (sideways ? box.width() - 1 <= size.x : box.height() - 1 <= size.y) return false;
    const ComponentCrossings crossings = CountComponentCrossings(marks.component(mark), marks.image());
    return (sideways ? crossings.busy_rows() : crossings.busy_columns()) > kMaxBusyLines;
  }

  void RankBaseLines(int row_count) {
    Vector<int> votes(row_count);
    for (const Character& character : tall_) {
      if (votes[character.box.bottom]++ == 0) base_lines_.push_back(character.box.bottom);
    }
    // Rows with equally many votes go from the bottom of the view upwards: of rows 120 and 340
    // with 7 votes each, 340 comes first.
    std::ranges::sort(base_lines_, std::greater(), [&](int row) { return std::pair(votes[row], row); });
  }

  void GrowLinesInBand(Span bottoms, int required, Vector<CandidateLine>& lines) {
    const auto first = std::ranges::lower_bound(tall_, bottoms.first, {}, BottomOf);
    const auto end = std::ranges::upper_bound(first, tall_.end(), bottoms.last, {}, BottomOf);
    Chain untried;
    for (Character& character : std::span(first, end)) {
      if (!character.used) untried.push_back(&character);
    }
    while (!untried.empty()) {
      Chain chain = TakeChain(untried);
      if (required >= kStrongSeed) DropGiants(chain, required);
      // Characters of a chain that is too short, and giants dropped from one, stay unused and can
      // still join another line.
      if (Count(chain) >= required) lines.push_back(MakeLine(chain, std::span(end, tall_.end()), required));
    }
  }

  bool AreNeighbours(const Rect& a, const Rect& b) const {
    // Heights of 20 and 30 can be linked, as 30 is less than 2 * 20, if the gap is under 20 times
    // DistFactor. Heights of 20 and 40 cannot.
    const int lower = std::min(a.height(), b.height());
    const int gap = std::min(std::abs(a.left - b.right), std::abs(a.right - b.left));
    return gap < settings_.DistFactor * lower && std::max(a.height(), b.height()) < 2 * lower;
  }

  // The first of the characters and all that are linked to it through neighbours.
  Chain TakeChain(Chain& untried) const {
    Chain chain{untried.front()};
    untried.erase(untried.begin());
    for (size_t i = 0; i < chain.size(); ++i) {
      const Rect box = chain[i]->box;
      std::erase_if(untried, [&](Character* candidate) {
        if (!AreNeighbours(box, candidate->box)) return false;
        chain.push_back(candidate);
        return true;
      });
    }
    return chain;
  }

  // Drops the tallest until at least `required` characters are more than half as high as the
  // tallest one left. With 3 required, heights of 90, 30, 28 and 26 lose the 90, as just one
  // exceeds 45; the other three exceed 15 and stay. A chain that falls below `required` is left
  // for the caller to reject.
  static void DropGiants(Chain& chain, int required) {
    while (Count(chain) >= required) {
      const auto tallest = std::ranges::max_element(chain, {}, [](const Character* c) { return c->box.height(); });
      const int half = (*tallest)->box.height() / 2;
      if (std::ranges::count_if(chain, [&](const Character* c) { return c->box.height() > half; }) >= required) return;
      chain.erase(tallest);
    }
  }

  static void Take(Character& character, CandidateLine& line) {
    character.used = true;
    line.Add(character);
  }

  // Letters with descenders end below the band, among the `lower` characters.
  static CandidateLine MakeLine(const Chain& chain, std::span<Character> lower, int required) {
    CandidateLine line{.strong = required >= kStrongSeed, .TallCount = Count(chain)};
    for (Character* character : chain) Take(*character, line);
    // The core is copied before letters below the band are taken, so that one letter does not
    // shift the limits for the next. With a tallest member of 40, the reach is 48 and the waist
    // lies 12 rows above the core's bottom; a letter must start above the waist, but less than 12
    // rows over the core's top.
    const Rect core = line.box;
    const int reach = 6 * line.TallestMember() / 5;
    const int waist = core.bottom - reach / 4;
    for (Character& character : lower) {
      const Rect& box = character.box;
      if (box.bottom >= core.bottom + reach) break;
      if (!character.used && box.right >= core.left - reach && box.left <= core.right + reach &&
          box.top > core.top - reach / 4 && box.top < waist && box.bottom > waist) {
        Take(character, line);
      }
    }
    line.MaxCharHeight = line.TallestMember();
    return line;
  }

  // Those that fit between the line's top and bottom, as these grow, and that `belongs` accepts.
  bool AddLevelCharacters(CandidateLine& line, auto belongs) {
    const size_t count_before = line.members.size();
    // Worked out afresh for each character, since the line's top moves as marks join. The place
    // where the walk starts does not move with it, so marks that end higher up wait for the next
    // call.
    const auto top = [&] { return line.box.top - 2 * settings_.DistAboveLine; };
    for (Vector<Character>* characters : {&tall_, &low_}) {
      for (Character& character :
           std::span(std::ranges::lower_bound(*characters, top(), {}, BottomOf), characters->end())) {
        if (character.box.bottom > line.box.bottom + 2 * settings_.DistBelowLine) break;
        if (!character.used && character.box.top >= top() && belongs(character.box)) Take(character, line);
      }
    }
    return line.members.size() > count_before;
  }

  const FindTextSettings& settings_;
  Vector<Character> tall_;  // by their bottom edges; only these start lines
  Vector<Character> low_;
  Vector<int> base_lines_;
};

// Lines with one character fewer are taken too, where they lie level with a line of the first search.
void AddShortLines(CharacterPool& pool, const FindTextSettings& settings, int dpi, Vector<CandidateLine>& lines) {
  Vector<CandidateLine> short_lines;
  pool.GrowLines(settings.MinCompsForLine - 1, dpi, short_lines);
  // The lines of the first search are extended before the short ones and so have first pick of
  // what is left.
  for (CandidateLine& line : lines) pool.Extend(line);
  for (CandidateLine& line : short_lines) pool.Extend(line);
  std::erase_if(short_lines, [&](const CandidateLine& line) {
    return std::ranges::none_of(lines, [&](const CandidateLine& sure) {
      return IsSupportedBy(line, sure, settings.DistAboveLine, settings.DistBelowLine);
    });
  });
  std::ranges::move(short_lines, std::back_inserter(lines));
}

// Members that overlap in their columns are the pieces of one character.
Vector<Rect> CharacterBoxes(const CandidateLine& line) {
  Vector<Rect> boxes;
  for (const LineMember& member : line.members) {
    // This relies on the members being ordered by their left edges. Columns 10 to 20, 18 to 25 and
    // 30 to 40 give two boxes, 10 to 25 and 30 to 40.
    if (!boxes.empty() && member.box.left <= boxes.back().right) {
      boxes.back() = boxes.back().UnitedWith(member.box);
    } else {
      boxes.push_back(member.box);
    }
  }
  return boxes;
}

// Letters are mostly taller than wide, which tells a line from a column of letters read sideways.
void ScoreShape(CandidateLine& line, int least_height) {
  const auto is_tall = [&](const LineMember& member) { return member.box.height() > line.MaxCharHeight / 2; };
  line.TallCount = static_cast<int>(std::ranges::count_if(line.members, is_tall));
  int characters = 0;
  int score = 0;
  for (const Rect& box : CharacterBoxes(line)) {
    if (box.width() >= line.MaxCharHeight * 3 / 2 || box.height() < least_height) continue;
    ++characters;
    line.CharWidthSum += box.width();
    // A box 12 wide and 20 high scores 2, one 6 by 20 scores 1 for being narrow, and one 25 by 20
    // scores 0. Together they give 3 / (2.0 * 3) = 0.5.
    if (box.width() < box.height()) score += box.height() < 5 * box.width() / 2 ? 2 : 1;
  }
  line.AspectScore = characters > 0 ? score / (2.0 * characters) : 0;
}

// Dots and commas. Specks are taken only while they are fewer than the letters. `small` is sorted by bottom edges.
void AddSmallMarks(CandidateLine& line, const Vector<LineMember>& small, int speck_size) {
  const Rect reach = line.box.Grown(line.box.height(), line.box.height() / 4);
  Vector<LineMember> near;
  for (const LineMember& member : std::span(std::ranges::lower_bound(small, reach.top, {}, BottomOf), small.end())) {
    if (member.box.bottom > reach.bottom) break;
    if (reach.Contains(member.box)) near.push_back(member);
  }
  const auto is_speck = [&](const LineMember& m) { return std::max(m.box.width(), m.box.height()) < speck_size; };
  // Beside 8 tall letters, 7 specks are all kept and 8 are all dropped; larger marks stay either
  // way.
  if (std::ranges::count_if(near, is_speck) >= line.TallCount) std::erase_if(near, is_speck);
  for (const LineMember& member : near) line.Add(member);
}

Vector<LineMember> SmallMarksIn(const PageMarks& marks, const PageView& view) {
  Vector<LineMember> small;
  for (const int mark : marks.small()) small.push_back({mark, view.FromPage(marks.component(mark).box)});
  StableSort(small, [](const LineMember& a, const LineMember& b) { return a.box.bottom < b.box.bottom; });
  return small;
}

void AppendLines(Vector<CandidateLine> lines, const PageView& view, LineSet& set) {
  LineList& list = SwapsAxes(view.turn) ? set.vertical : set.horizontal;
  for (CandidateLine& line : lines) {
    // Lines read upside down share a list with upright ones. Their boxes go back to the page and
    // then into the list's own view, where a half turn reverses left and right; hence the new sort
    // and box.
    for (LineMember& member : line.members) member.box = list.view.FromPage(view.ToPage(member.box));
    StableSort(line.members, [](const LineMember& a, const LineMember& b) { return a.box.left < b.box.left; });
    line.FitBox();
    list.lines.push_back(std::move(line));
  }
}

}  // namespace

void BuildLinesAtAngle(const PageMarks& marks, Turn turn, const FindTextSettings& settings, LineSet& set) {
  const PageView view{turn, marks.image().size()};
  const int dpi = marks.image().x_dpi();
  CharacterPool pool(marks, view, settings, marks.image().resolution());
  Vector<CandidateLine> lines;
  pool.GrowLines(settings.MinCompsForLine, dpi, lines);
  for (CandidateLine& line : lines) pool.Extend(line);
  // Short lines need a sure line for support, so without one they would all be dropped again.
  if (!lines.empty()) AddShortLines(pool, settings, dpi, lines);

  const int least_height = ScaleToResolution(settings.SmallLineHeight, dpi, 300);
  std::erase_if(lines, [&](const CandidateLine& line) { return line.TallestMember() <= least_height; });
  // Pieces are joined first, so that shape and small marks are judged on the joined lines. Scoring
  // comes before the small marks, which would alter the character boxes, and supplies the
  // TallCount that limits the specks.
  JoinLinePieces(lines, settings);
  const Vector<LineMember> small = SmallMarksIn(marks, view);
  for (CandidateLine& line : lines) {
    ScoreShape(line, least_height);
    AddSmallMarks(line, small, settings.SmallCompThr);
  }
  AppendLines(std::move(lines), view, set);
}

void BuildLineCoresAtAngle(const PageMarks& marks, Turn turn, const FindTextSettings& settings, LineSet& set) {
  const PageView view{turn, marks.image().size()};
  const Resolution dpi = marks.image().resolution();
  Vector<CandidateLine> lines;
  // Busy marks count as pictures from half an inch here, against a whole inch in
  // BuildLinesAtAngle. As ScoreShape does not follow, TallCount stays the length of the seed
  // chain.
  CharacterPool(marks, view, settings, {dpi.x / 2, dpi.y / 2})
      .GrowLines(settings.MinCompsForLine, SwapsAxes(turn) ? dpi.x : dpi.y, lines);
  AppendLines(std::move(lines), view, set);
}

}  // namespace yelm
