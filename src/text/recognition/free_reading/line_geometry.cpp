/*
 * Fits the lines of the script to the boxes of a line's cells. Cells with a confident reading
 * yield points where their tops and bottoms should touch a line; parallel lines are fitted through
 * these points by least squares, again after each removal of the worst outlier. A line that lacks
 * support is then derived from the others by the usual proportions of type. Coordinates grow
 * downwards, so the baseline has a larger y than the cap line. There must be at least one cell,
 * since the first box stands in when nothing touches a line.
 */
#include "text/recognition/free_reading/line_geometry.h"

#include <cmath>

#include "core/arithmetic.h"

namespace yelm {
namespace {

constexpr double kTrustedMargin = 0.33;
constexpr int kMaxFitRounds = 10;
constexpr double kOutlierFactor = 2.5;  // on the mean residual of the other points
constexpr double kMaxSlope = 0.1;
constexpr double kUsualXHeight = 0.725;  // of the capitals' height
constexpr double kLargestXHeight = 0.9;

constexpr std::string_view kTallReadings = "ABbDdEFfGgHhI|/\\JjKkLlNPpQqRTtYy123456789#%&()?{}[]!";
constexpr std::string_view kShortReadings = "-=aenr~_:";
constexpr std::string_view XHeightLetters = "CJKMOPSUVWXYZacegmnopqrsuvwxyz";

// The order matters: GroupsOf lists its groups in it, and Completed unpacks the intercepts by it.
enum Guide { kBase, kCap, kX, kGuideCount };
template <typename T>
using PerGuide = std::array<T, kGuideCount>;

// The readings that are known to touch each line. Where the alphabet has only one of two look-alikes, that is known
// too.
PerGuide<Alphabet> GroupsOf(const Alphabet& alphabet) {
  PerGuide<Alphabet> groups = {Alphabet("ABCDEFGHIKLMNORSTUVWXZabcdefhiklmnorstuvwxz012345678"),
                               Alphabet("ABDEFGHLMNQRTbdfh012345678"), Alphabet("aemnr")};
  const auto add_unless = [&](Guide guide, std::string_view readings, std::string_view rivals) {
    if (!alphabet.HasAny(rivals)) groups[guide].Add(Alphabet(readings));
  };
  // One reading may stand for both cases, so its height is known only if the alphabet rules one of
  // them out. With no small "c" a "C" must reach the cap line; with no capital it must stop at the
  // x-line.
  for (const char capital : std::string_view("CPSUVWXYZ")) {
    if (!alphabet.Has(ToLower(capital))) groups[kCap].Add(capital);
    if (!alphabet.Has(capital)) groups[kX].Add(capital);
  }
  for (const std::string_view both : {"Jj", "Mm"}) {
    if (alphabet.Has(both[0]) != alphabet.Has(both[1])) groups[alphabet.Has(both[0]) ? kCap : kX].Add(Alphabet(both));
  }
  for (const char capital : kDescenderAmbiguous) {
    if (!alphabet.Has(ToLower(capital))) groups[kBase].Add(capital);
  }
  add_unless(kCap, "O0", "o");
  add_unless(kX, "O0", "O0");
  add_unless(kCap, "9", "gq");
  add_unless(kBase, "9", "gq");
  add_unless(kX, "gq", "9");
  return groups;
}

bool IsTrustedCell(const CharacterCell& cell, const Alphabet& alphabet) {
  const size_t paired = CasePairs.find(cell.Best);
  // The members of a case pair stand side by side, at an even and an odd place, so flipping the
  // lowest bit gives the partner.
  return cell.Margin > kTrustedMargin &&
         (alphabet.Has(cell.Best) || (paired != CasePairs.npos && alphabet.Has(CasePairs[paired ^ 1])));
}

using CellPointers = Vector<const CharacterCell*>;

// -1 when no cell has such a reading.
int MedianHeight(const CellPointers& cells, std::string_view readings) {
  Vector<int> heights;
  for (const CharacterCell* cell : cells) {
    if (Contains(readings, cell->Best)) heights.push_back(cell->box.height());
  }
  std::ranges::sort(heights);
  // Of an even number of heights this takes the upper middle one: 12 for 10 and 12.
  return heights.empty() ? -1 : heights[heights.size() / 2];
}

// The height that parts capitals from small letters, or -1.
int HeightThreshold(const CellPointers& trusted) {
  int tall = MedianHeight(trusted, kTallReadings);
  int low = MedianHeight(trusted, kShortReadings);
  if (tall < 0 && low < 0) return -1;
  // With one kind missing, its height is estimated from the other by a ratio of 3 to 4. Tall
  // letters of 40 imply low ones of 30 and a threshold of 35, and low ones of 30 imply the same.
  if (low < 0) return (tall + 3 * tall / 4) / 2;
  if (tall < 0) return (4 * low / 3 + low) / 2;
  if (tall - low < low / 4) {
    // The two kinds are too alike, so one of them was misread; the range of all heights tells which.
    const auto height_of = [](const CharacterCell* cell) { return cell->box.height(); };
    const int least = height_of(std::ranges::min(trusted, {}, height_of));
    const int greatest = height_of(std::ranges::max(trusted, {}, height_of));
    const int middle = (least + greatest) / 2;
    if (tall <= middle && low >= middle) return -1;
    // For a tall median of 32 and a low one of 30, with heights from 22 to 32, the middle is 27.
    // The low median lies above it and is replaced by 24, so the threshold becomes 28.
    if (low >= middle) low = std::max(least, 3 * tall / 4);
    if (tall <= middle) tall = std::min(4 * low / 3, greatest);
  }
  return (tall + low) / 2;
}

// Where a cell touches one of the lines.
struct Contact {
  // Identifies the cell, so that DropOutlier can remove all its contacts together.
  const CharacterCell* cell;
  Guide guide;
  Point point;
};

Vector<Contact> ContactsOf(const CellPointers& cells, const Alphabet& alphabet, int height_threshold) {
  const PerGuide<Alphabet> groups = GroupsOf(alphabet);
  Vector<Contact> contacts;
  for (const CharacterCell* cell : cells) {
    // Letters alike in both cases go by their height: with a threshold of 28, a "C" of 32 touches
    // the cap line and one of 24 the x-line. Without a threshold, only the groups count.
    const bool by_height = height_threshold > 0 && Contains(kCaseAmbiguous, cell->Best);
    const Guide top_guide = cell->box.height() > height_threshold ? kCap : kX;
    for (const Guide guide : {kBase, kCap, kX}) {
      if (!groups[guide].Has(cell->Best) && !(by_height && guide == top_guide)) continue;
      const double y = guide == kBase ? cell->box.bottom : cell->box.top;
      contacts.push_back({cell, guide, {CentreX(cell->box), y}});
    }
  }
  return contacts;
}

struct ParallelLines {
  double slope = 0;
  PerGuide<double> intercepts{};
  PerGuide<int> counts{};

  double At(Guide guide, double x) const { return slope * x + intercepts[guide]; }
  double Residual(const Contact& contact) const { return contact.point.y - At(contact.guide, contact.point.x); }
};

// A line that nothing touches is laid along `first_box`.
ParallelLines FitParallelLines(const Vector<Contact>& contacts, const Rect& first_box, bool level) {
  struct Sums {
    double x = 0, y = 0, xy = 0, xx = 0;
  };
  PerGuide<Sums> means;
  ParallelLines lines;
  // Counted beforehand, because the next loop builds the means from shares of one over the count.
  for (const Contact& contact : contacts) ++lines.counts[contact.guide];
  for (const auto& [cell, guide, point] : contacts) {
    const Point share = point / lines.counts[guide];
    Sums& mean = means[guide];
    mean = {mean.x + share.x, mean.y + share.y, mean.xy + share.x * point.y, mean.xx + share.x * point.x};
  }
  double covariance = 0;
  double variance = 0;
  // Taking each line about its own mean keeps the distance between the lines out of the slope. As
  // these are means and not sums, a line's weight does not grow with its number of contacts.
  for (const Sums& mean : means) {
    covariance += mean.xy - mean.x * mean.y;
    variance += mean.xx - Square(mean.x);
  }
  // Contacts that lie at one x for each line say nothing about the slope, and dividing by their
  // variance would blow up; the lines then stay level.
  if (!level && std::abs(variance) > 0.001) lines.slope = covariance / variance;

  const auto lay_along = [&](Guide guide, double y) {
    means[guide] = {CentreX(first_box), y};
    lines.counts[guide] = 1;
  };
  if (lines.counts[kCap] + lines.counts[kX] == 0) lay_along(kX, first_box.top);
  if (lines.counts[kBase] == 0) lay_along(kBase, first_box.bottom);
  // A line still without contacts gets an intercept of 0, which means nothing; its count of 0
  // tells the callers so.
  for (int guide = 0; guide < kGuideCount; ++guide)
    lines.intercepts[guide] = means[guide].y - lines.slope * means[guide].x;
  return lines;
}

bool DropOutlier(Vector<Contact>& contacts, const ParallelLines& lines, int tolerance) {
  if (contacts.size() < 2) return false;
  const auto distance = [&](const Contact& contact) { return std::abs(lines.Residual(contact)); };
  const Contact worst = std::ranges::max(contacts, {}, distance);
  double others = -distance(worst);
  for (const Contact& contact : contacts) others += distance(contact);
  // The worst point must exceed both the tolerance and 2.5 times the mean of the rest. With
  // residuals of 1, 1, 1 and 9 and a tolerance of 1, the limit is 2.5 and the 9 goes.
  if (distance(worst) <= tolerance || distance(worst) <= kOutlierFactor * others / (Count(contacts) - 1)) return false;
  std::erase_if(contacts, [&](const Contact& contact) { return contact.cell == worst.cell; });
  return true;
}

// Without a letter that is surely small, those that may be small and end below the cap line give the x-line.
void FindXLineFromShortLetters(const CellPointers& cells, ParallelLines& lines) {
  // The cap line is known here: had both upper lines lacked contacts, the x-line would have been
  // laid along the first box and this would not run.
  const double clearance = (lines.intercepts[kBase] - lines.intercepts[kCap]) / 10;
  double sum = 0;
  for (const CharacterCell* cell : cells) {
    const double x = CentreX(cell->box);
    if (!Contains(XHeightLetters, cell->Best) || cell->box.top - lines.At(kCap, x) <= clearance) continue;
    if (Contains("gPqY", cell->Best) && lines.At(kBase, x) - cell->box.bottom <= clearance) continue;
    sum += cell->box.top - lines.slope * x;
    ++lines.counts[kX];
  }
  if (lines.counts[kX] > 0) lines.intercepts[kX] = sum / lines.counts[kX];
}

// Of the cap line and the x-line, the less supported one follows from the other when it is missing or implausible.
LineGeometry Completed(const ParallelLines& lines) {
  auto [base, cap, x] = lines.intercepts;
  // An x-height above nine tenths of the capitals' height suggests that both lines were fitted to
  // letters of one kind.
  const bool too_close = base - x > kLargestXHeight * (base - cap);
  if (lines.counts[kCap] >= lines.counts[kX]) {
    // With the baseline at 100 and the cap line at 60, the x-line comes to 100 - 0.725 * 40 = 71.
    // The other branch is the inverse and leads from 71 back to 60.
    if (lines.counts[kX] == 0 || too_close) x = base - kUsualXHeight * (base - cap);
  } else if (lines.counts[kCap] == 0 || too_close) {
    cap = base - (base - x) / kUsualXHeight;
  }
  return {static_cast<float>(lines.slope), static_cast<float>(base), static_cast<float>(cap), static_cast<float>(x),
          static_cast<float>(base + x - cap)};
}

}  // namespace

LineGeometry FitLineGeometry(const Cells& cells, const Alphabet& alphabet) {
  int unit = 1;  // a thirtieth of the tallest cell
  CellPointers trusted;
  for (const CharacterCell& cell : cells) {
    unit = std::max(unit, (cell.box.height() - 1) / 30);
    if (IsTrustedCell(cell, alphabet)) trusted.push_back(&cell);
  }
  const int height_threshold = HeightThreshold(trusted);
  // Marks too small for the line, such as dots, would spoil the fit. If the tallest cell is 61
  // high, the unit is 2 and a cell must be at least 15 high. The threshold above was taken before
  // this, from all trusted cells.
  std::erase_if(trusted, [&](const CharacterCell* cell) {
    return !Span{7 * unit, 100 * unit}.Contains(cell->box.height() - 1);
  });

  Vector<Contact> contacts = ContactsOf(trusted, alphabet, height_threshold);
  ParallelLines lines;
  for (int round = 0; round < kMaxFitRounds; ++round) {
    lines = FitParallelLines(contacts, cells[0].box, false);
    if (!DropOutlier(contacts, lines, unit)) break;
  }
  // So steep a slope is taken for a bad fit, and the remaining contacts are fitted again with
  // level lines.
  if (std::abs(lines.slope) > kMaxSlope) lines = FitParallelLines(contacts, cells[0].box, true);

  // The loop below moves the intercepts, so the residuals are measured against this unchanged
  // copy.
  const ParallelLines fitted = lines;
  if (lines.counts[kX] == 0) FindXLineFromShortLetters(trusted, lines);
  for (const Contact& contact : contacts) {
    lines.intercepts[contact.guide] += fitted.Residual(contact) / Square(fitted.counts[contact.guide]);
  }
  return Completed(lines);
}

}  // namespace yelm
