/*
 * Trims a recognised line to the characters that belong to its field, judging by position, score
 * and the width of blanks. FieldTrimmer only narrows a range of indices and leaves the line
 * untouched; CleanFieldText then cuts text, scores and boxes to that range together. On entry the
 * line's corners must hold the field's window, and for a text that is not empty they are replaced
 * by the bounds of what was kept. How much is trimmed depends on which ends are aligned and on
 * whether the template is variable.
 */
#include "zones/fields/field_cleanup.h"

#include "text/recognition/line_reading.h"
#include "zones/fields/zone_characters.h"

namespace yelm {
namespace {

constexpr std::string_view kStrayMarks = "-.,'`\"_ ";
constexpr int kBreakingBlank = 1000;  // character heights
constexpr int kIsolatingBlank = 3;
constexpr Side kEnds[] = {Side::kLeft, Side::kRight};

// Trims a text from both ends. Characters are counted from the end that is being worked on.
class FieldTrimmer {
 public:
  FieldTrimmer(const ZoneSettings& zone, const TextLineRecord& line)
      : zone_(zone), line_(line), window_(PixelBoxOf(line.Corners)), kept_{0, Count(line.Text) - 1} {}

  // Characters outside the window go first, so that they do not affect the mean height on which
  // the later tests rely.
  Span Trim() {
    DropOutsideWindow();
    character_height_ = MeanCharacterHeight();
    if (zone_.Intermittent && IsAbsent()) return {};
    const bool variable = IsVariableTemplate(line_.FieldTemplate);
    if (variable) {
      CutAtBreakingBlank();
      for (const Side end : kEnds) DropStrayMarks(end);
      for (const Side end : kEnds) DropDoubtfulCharacters(end);
    }
    // Repeated for variable templates, because dropping doubtful characters may have laid bare
    // further marks.
    for (const Side end : kEnds) DropStrayMarks(end);
    if (variable) DropIsolatedCharacter(Side::kLeft);
    DropIsolatedCharacter(Side::kRight);
    // Unlike the stray marks, blanks are removed at aligned ends too.
    for (const Side end : kEnds) {
      while (IsBlank(end, 0)) Drop(end, 1);
    }
    return kept_;
  }

 private:
  int length() const { return kept_.length(); }
  // Place 0 is the outermost character kept. With 2 to 9 kept, place 1 is index 3 from the left
  // and 8 from the right.
  int Index(Side end, int place) const { return end == Side::kLeft ? kept_.first + place : kept_.last - place; }
  char CodeAt(Side end, int place) const { return line_.Text[Index(end, place)]; }
  Rect BoxAt(Side end, int place) const { return PixelBoxOf(line_.CharBoxes[Index(end, place)]); }
  bool IsAligned(Side end) const { return end == Side::kLeft ? zone_.LineAlignedLeft : zone_.LineAlignedRight; }
  // False beyond the text, which is what stops the loops that run over blanks.
  bool IsBlank(Side end, int place) const { return place < length() && CodeAt(end, place) == ' '; }
  bool IsWideBlank(Side end, int place, int heights) const {
    return IsBlank(end, place) && BoxAt(end, place).width() > heights * character_height_;
  }
  // How far inside the window's edge a character lies.
  int InsetOf(Side end, int place) const {
    return end == Side::kLeft ? BoxAt(end, place).left - window_.left : window_.right - BoxAt(end, place).right;
  }
  void Drop(Side end, int count) { end == Side::kLeft ? kept_.first += count : kept_.last -= count; }

  void DropOutsideWindow() {
    while (length() > 0 && (IsBlank(Side::kLeft, 0) || BoxAt(Side::kLeft, 0).right < window_.left))
      Drop(Side::kLeft, 1);
    while (length() > 0 && BoxAt(Side::kRight, 0).left > window_.right) {
      // The blank on the inner side of a dropped character goes with it.
      Drop(Side::kRight, IsBlank(Side::kRight, 1) ? 2 : 1);
    }
  }

  int MeanCharacterHeight() const {
    int sum = 0;
    int count = 0;
    for (int i = kept_.first; i <= kept_.last; ++i) {
      // Doubtful characters may be dirt of any size; if no other is left, the window's height
      // stands in.
      if (line_.CharScores[i] < kCredibleScore) continue;
      sum += PixelBoxOf(line_.CharBoxes[i]).height();
      ++count;
    }
    return count > 0 ? sum / count : window_.height();
  }

  // A real text would reach one of the edges that it is aligned with.
  bool IsAbsent() const {
    const auto reaches = [&](Side end) { return IsAligned(end) && InsetOf(end, 0) <= character_height_; };
    return length() > 0 && (IsAligned(Side::kLeft) || IsAligned(Side::kRight)) && std::ranges::none_of(kEnds, reaches);
  }

  void CutAtBreakingBlank() {
    // Needs exactly one aligned end, as the part on that side is the one to keep.
    if (IsAligned(Side::kLeft) == IsAligned(Side::kRight)) return;
    const Side end = IsAligned(Side::kLeft) ? Side::kLeft : Side::kRight;
    const Span places = end == Side::kLeft ? Span{1, length() - 1} : Span{0, length() - 3};
    for (int place = places.first; place <= places.last; ++place) {
      // Drops the blank and everything beyond it: with 10 characters and the blank at place 4, 6
      // go and 4 stay.
      if (IsWideBlank(end, place, kBreakingBlank)) return Drop(Opposite(end), length() - place);
    }
  }

  void DropStrayMarks(Side end) {
    if (IsAligned(end)) return;
    const std::string_view kept_marks = end == Side::kRight && zone_.KeepEndComma ? ",." : "";
    while (length() > 0 && Contains(kStrayMarks, CodeAt(end, 0)) && !Contains(kept_marks, CodeAt(end, 0))) Drop(end, 1);
  }

  // At an aligned end, only when the next character stands where the text should start.
  void DropDoubtfulCharacters(Side end) {
    while (length() > 0 && line_.CharScores[Index(end, 0)] < kCredibleScore) {
      int next = 1;
      while (IsBlank(end, next)) ++next;
      // Stops before the last character that is not blank, so doubtful readings alone do not empty
      // the text.
      if (next == length() || (IsAligned(end) && InsetOf(end, next) >= character_height_ / 2)) return;
      Drop(end, next);
    }
  }

  // Place 1 is the wide blank, so the lone character and the blank go together.
  void DropIsolatedCharacter(Side end) {
    if (!IsAligned(end) && IsWideBlank(end, 1, kIsolatingBlank)) Drop(end, 2);
  }

  const ZoneSettings& zone_;
  const TextLineRecord& line_;
  Rect window_;
  Span kept_;
  int character_height_ = 0;
};

}  // namespace

void CleanFieldText(const ZoneSettings& zone, TextLineRecord& line) {
  const Span kept = FieldTrimmer(zone, line).Trim();
  // The tail is cut first, while the indices still count from the old start. Keeping 2 to 7 of 10
  // leaves 8 items, then 6.
  const auto keep = [&](auto& items) {
    items.resize(kept.last + 1);
    items.erase(items.begin(), items.begin() + kept.first);
  };
  keep(line.Text);
  keep(line.CharScores);
  keep(line.CharBoxes);
  SplitIntoWords(line);
  if (line.Text.empty()) return;

  Rect bounds = PixelBoxOf(line.CharBoxes[0]);
  for (int i = 0; i < Count(line.Text); ++i) {
    // A blank's box may be far wider or taller than the print, so it does not count towards the
    // bounds.
    if (line.Text[i] != ' ') bounds = bounds.UnitedWith(PixelBoxOf(line.CharBoxes[i]));
  }
  line.Corners = ToTetragon(bounds);
}

}  // namespace yelm
