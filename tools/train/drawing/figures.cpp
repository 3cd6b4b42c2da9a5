/*
 * Builds randomly varied shapes as filled contours. MICR characters start from polygon corners and
 * card digits from the centre lines of strokes. Both are jittered and rounded on their own grid
 * and only then scaled to ems, so jitter, radius and pen width are in grid units there. Scribbles,
 * waves and marks are laid out in ems from the start. The variation comes from the caller's
 * Random, so adding or reordering draws changes what a given random state yields.
 */
#include "drawing/figures.h"

#include <map>

#include "chance.h"
#include "core/arithmetic.h"

namespace yelm::train {
namespace {

// The E-13B grid has units of 0.0065 inch; a character is 18 high and up to 14 wide.
constexpr Point kMicrCell = {14, 18};

// One closed polygon of a character, in grid units. The radius applies before DrawMicrCharacter
// scales the shape.
struct MicrContour {
  Path corners;
  double radius = 1;
};

Path Bar(double left, double top, double right, double bottom) {
  return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

// Runs against the direction of Bar, so that the windings cancel in Rasterize: 1 - 1 = 0 inside
// the hole. Outer contours listed corner by corner must keep the direction of Bar for the same
// reason.
Path Hole(double left, double top, double right, double bottom) {
  return {{left, top}, {left, bottom}, {right, bottom}, {right, top}};
}

// clang-format off
const std::map<char, std::vector<MicrContour>> kMicrShapes = {
    {'0', {{Bar(0, 0, 14, 18), 4.6}, {Hole(2, 2, 12, 16), 2.3}}},
    {'1', {{{{6, 0}, {10, 0}, {10, 10}, {14, 10}, {14, 18}, {6, 18}, {6, 10}, {8, 10}, {8, 2}, {6, 2}}}}},
    {'2', {{{{6, 0}, {14, 0}, {14, 10}, {8, 10}, {8, 16}, {14, 16}, {14, 18}, {6, 18}, {6, 8}, {12, 8}, {12, 2}, {6, 2}}}}},
    {'3', {{{{4, 0}, {12, 0}, {12, 9}, {14, 9}, {14, 18}, {4, 18}, {4, 16}, {10, 16}, {10, 10}, {4, 10}, {4, 8}, {10, 8},
             {10, 2}, {4, 2}}}}},
    {'4', {{{{2, 0}, {6, 0}, {6, 12}, {10, 12}, {10, 10}, {14, 10}, {14, 18}, {10, 18}, {10, 14}, {2, 14}}}}},
    {'5', {{{{4, 0}, {14, 0}, {14, 2}, {6, 2}, {6, 8}, {14, 8}, {14, 18}, {4, 18}, {4, 16}, {12, 16}, {12, 10}, {4, 10}}}}},
    {'6', {{{{2, 0}, {10, 0}, {10, 5}, {8, 5}, {8, 2}, {4, 2}, {4, 10}, {14, 10}, {14, 18}, {2, 18}}}, {Hole(4, 12, 12, 16)}}},
    {'7', {{{{4, 0}, {14, 0}, {14, 8}, {10, 10}, {10, 18}, {8, 18}, {8, 8.5}, {12, 6.5}, {12, 2}, {6, 2}, {6, 6}, {4, 6}}}}},
    {'8', {{{{2, 0}, {12, 0}, {12, 9}, {14, 9}, {14, 18}, {0, 18}, {0, 9}, {2, 9}}}, {Hole(4, 2, 10, 8)}, {Hole(4, 10, 10, 16)}}},
    {'9', {{{{2, 0}, {14, 0}, {14, 18}, {10, 18}, {10, 10}, {2, 10}}}, {Hole(4, 2, 12, 8)}}},
    {'C', {{Bar(0, 3, 4, 15)}, {Bar(8, 0, 14, 6)}, {Bar(8, 12, 14, 18)}}},
    {'P', {{Bar(0, 3, 2, 15)}, {Bar(4, 3, 6, 15)}, {Bar(8, 1, 14, 9)}}},
    {'-', {{Bar(0, 5, 4, 13)}, {Bar(6, 5, 10, 13)}, {Bar(12, 5, 14, 13)}}},
    {'/', {{Bar(0, 10, 4, 18)}, {Bar(6, 4.5, 8, 13.5)}, {Bar(10, 0, 14, 8)}}},
};

// The centre lines of the strokes, on a grid 6 wide and 10 high.
constexpr Point kCardCell = {6, 10};
// Indexed by the digit, which must be 0 to 9. The loop of the 0 starts and ends midway along the
// top because Rounded leaves the ends of an open path alone; a corner used as the start would stay
// sharp.
const std::vector<Path> kCardDigits[] = {
    {{{3, 0}, {6, 0}, {6, 10}, {0, 10}, {0, 0}, {3, 0}}},
    {{{0.5, 0}, {3, 0}, {3, 10}}, {{0, 10}, {6, 10}}},
    {{{0, 0}, {6, 0}, {6, 5}, {0, 5}, {0, 10}, {6, 10}}},
    {{{0, 0}, {6, 0}, {6, 4.5}, {2, 5}}, {{2, 5}, {6, 5.5}, {6, 10}, {0, 10}}},
    {{{0.5, 0}, {0, 7}, {6, 7}}, {{4.7, 3}, {4.7, 10}}},
    {{{6, 0}, {0.5, 0}, {0.5, 4.5}, {6, 4.5}, {6, 10}, {0, 10}}},
    {{{2, 0}, {0, 0}, {0, 10}, {6, 10}, {6, 5.5}, {0, 5.5}}},
    {{{0, 1.5}, {0, 0}, {6, 0}, {6, 3}, {3, 6}, {3, 10}}},
    {{{1, 4.5}, {1, 0}, {5, 0}, {5, 4.5}}, {{3, 4.5}, {6, 4.5}, {6, 10}, {0, 10}, {0, 4.5}, {3, 4.5}}},
    {{{6, 4.5}, {0, 4.5}, {0, 0}, {6, 0}, {6, 10}, {4, 10}}},
};
// clang-format on

Path Jittered(Path path, double reach, Random& random) {
  for (Point& point : path) point = point + Point{Around(random, reach), Around(random, reach)};
  return path;
}

Point Anywhere(Random& random) { return {random.Uniform(0, 1), random.Uniform(0, 1)}; }

}  // namespace

// One rounding factor serves all contours of the character, so the hole of the 0 stays in
// proportion to its outside. A character that is not in the table makes at() throw.
Outline DrawMicrCharacter(char character, Random& random) {
  Outline glyph;
  const double rounding = random.Uniform(0.6, 1.4);
  for (const auto& [corners, radius] : kMicrShapes.at(character)) {
    glyph.contours.push_back(Rounded(Jittered(corners, 0.3, random), radius * rounding, true));
  }
  // Dividing both axes by the height keeps the proportions: the corner (0, 0) goes to about
  // (-0.78, -1) and (14, 18) to the origin.
  glyph.Transform([](Point p) { return (p - kMicrCell) / kMicrCell.y; });
  return glyph;
}

Outline DrawCardDigit(int digit, Random& random) {
  const double pen = random.Uniform(0.9, 1.7);
  const double radius = random.Uniform(0.6, 2.6);
  Outline glyph;
  for (const Path& stroke : kCardDigits[digit])
    glyph.AddStroke(Rounded(Jittered(stroke, 0.4, random), radius, false), pen);
  // The pen adds half its width above and below the centre lines. With a pen of 1 the ink runs
  // from -0.5 to 10.5, and this maps it to -1 to 0, apart from the jitter.
  glyph.Transform([&](Point p) { return Point{p.x, p.y - kCardCell.y - pen / 2} / (kCardCell.y + pen); });
  return glyph;
}

Outline DrawScribble(Random& random) {
  const double slant = random.Uniform(-0.2, 0.8);
  const double advance = random.Uniform(0.03, 0.2);
  Path turning_points;
  for (int i = 0, count = random.Between(3, 14); i < count; ++i) {
    const double reach = Chance(random, 0.2) ? 0.9 : 0.35;
    const double y = (i % 2 == 0 ? reach : -reach) * random.Uniform(0.2, 1);
    // Negative y is up, so a positive slant moves the upper points to the right. The random shift
    // can exceed the advance, which lets the pen run backwards and cross itself.
    turning_points.push_back({i * advance + Around(random, 0.35) - slant * y, y});
  }
  Outline scribble;
  scribble.AddStroke(Rounded(turning_points, Scale(random, 0.1, 1.5), false), random.Uniform(0.03, 0.1));
  return scribble;
}

Outline DrawGuilloche(Random& random) {
  constexpr int kSteps = 14;
  const double pen = random.Uniform(0.03, 0.14);
  const double direction = random.Uniform(0, kPi);
  const double frequency = random.Uniform(2, 10);
  const double amplitude = random.Uniform(0.1, 0.5);
  Outline pattern;
  for (int wave = random.Between(1, 4); wave > 0; --wave) {
    const double phase = random.Uniform(0, 2 * kPi);
    const double offset = Around(random, 0.4);
    Path path;
    // At most 10 radians over 14 steps is about 0.7 radians a step, so straight pieces suffice.
    for (int i = 0; i <= kSteps; ++i) {
      const double x = static_cast<double>(i) / kSteps;
      path.push_back(Rotated({x, offset + amplitude * std::sin(frequency * x + phase)}, direction));
    }
    pattern.AddStroke(path, pen);
  }
  return pattern;
}

Outline DrawMarks(Random& random) {
  Outline marks;
  const bool upright = Chance(random, 0.4);
  for (int mark = random.Between(2, 5); mark > 0; --mark) {
    const Point from = Anywhere(random);
    Point to = Anywhere(random);
    // Copying one coordinate of the start makes the mark exactly vertical or horizontal.
    if (upright) (Chance(random, 0.5) ? to.x = from.x : to.y = from.y);
    marks.AddStroke({from, to}, Scale(random, 0.04, 0.4));
  }
  return marks;
}

}  // namespace yelm::train
