// The working records of the text-line finder.
#pragma once

#include "core/image.h"
#include "imaging/bitonal/components.h"

namespace yelm {

// The components of one shade, sorted by size into characters, small marks and dust.
class PageMarks {
 public:
  // `image` shows the components in black. A character has at least `min_dimension` pixels, and is as wide or high.
  PageMarks(ImageView image, const ComponentSet& components, int min_dimension);

  ImageView image() const { return image_; }
  const Component& component(int mark) const { return components_[mark]; }
  const Vector<int>& big() const { return big_; }
  const Vector<int>& small() const { return small_; }
  int count() const { return Count(components_); }
  bool IsBig(int mark) const;
  // Measured when it is first asked for.
  int StrokeWidth(int mark);

 private:
  ImageView image_;
  const ComponentSet& components_;
  int min_dimension_;
  Vector<int> big_;
  Vector<int> small_;
  Vector<int> stroke_widths_;
};

// The page turned, so that the lines of one direction run from left to right.
struct PageView {
  Turn turn = Turn::kNone;
  Size page;

  Size size() const { return Turned(page, turn); }
  Rect FromPage(const Rect& box) const;
  Rect ToPage(const Rect& box) const { return PageView{Inverse(turn), size()}.FromPage(box); }
};

struct LineMember {
  int mark = 0;
  Rect box;
};

struct CandidateLine {
  Vector<LineMember> members;  // from left to right
  Rect box;
  bool strong = false;  // it began with at least three characters
  int TallCount = 0;
  int MaxCharHeight = 0;
  int StrokeWidth = 0;
  double AspectScore = 0;  // 1 when all its characters have the proportions of upright letters
  int CharWidthSum = 0;

  // Keeps the members in order and the box around them.
  void Add(const LineMember& member);
  int TallestMember() const;
  void FitBox();
  // The box, the character height and the stroke width, anew from the members.
  void UpdateStatistics(PageMarks& marks);
};

// The lines of one orientation, with all their boxes in its view.
struct LineList {
  PageView view;
  Vector<CandidateLine> lines;

  Rect PageBox(const CandidateLine& line) const { return view.ToPage(line.box); }
};

// The lines of one shade.
struct LineSet {
  explicit LineSet(Size page) : horizontal{{Turn::kNone, page}}, vertical{{Turn::kThreeQuarters, page}} {}

  std::array<LineList*, 2> lists() { return {&horizontal, &vertical}; }

  LineList horizontal;
  LineList vertical;
};

// Whether a line lies level with a sure one and has characters of its size. `above` and `below` are the pixels by
// which it may stick out; they grow with the distance between the two.
bool IsSupportedBy(const CandidateLine& line, const CandidateLine& sure, int above, int below);

// Removes the lines whose flag is set.
void RemoveLines(Vector<CandidateLine>& lines, const Vector<bool>& removed);

}  // namespace yelm
