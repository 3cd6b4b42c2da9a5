/*
 * Runs the search for text lines on a page and turns the result into records or a mask. For each
 * shade asked for, components are found, lines are grown from them at the permitted turns, and the
 * lines are refined; conflicts between the shades are settled afterwards. FindTextLines merges the
 * records with the code lines already in the list, while BuildTextLineMask takes a shorter way
 * that stops at line cores.
 */
#include "text/finder/text_finder.h"

#include "core/arithmetic.h"
#include "imaging/bitonal/run_painting.h"
#include "imaging/color/conversions.h"
#include "records/index_image.h"
#include "text/finder/line_building.h"
#include "text/finder/line_refinement.h"
#include "text/finder/shade_conflicts.h"
#include "text/line_box.h"

namespace yelm {
namespace {

constexpr int kLeastCharacterDimension = 7;  // pixels
constexpr Turn kTurns[] = {Turn::kNone, Turn::kQuarter, Turn::kHalf, Turn::kThreeQuarters};

// The two belong together: a line's members refer to marks by their index in these components,
// which PaintLines needs to draw them.
struct ShadeLines {
  ComponentSet components;
  LineSet set;
};

// `image` shows the components in black.
LineSet FindLinesAmong(const ComponentSet& components, ImageView image, const FindTextSettings& settings) {
  // The setting is meant for 300 dpi and shrinks below that, but does not grow above it. A value
  // of 20 becomes 10 at 150 dpi, stays 20 at 600, and does not drop below 7 at very low
  // resolutions.
  const int scaled = std::min(settings.MinCompDim, ScaleToResolution(settings.MinCompDim, image.x_dpi(), 300));
  PageMarks marks(image, components, std::max(kLeastCharacterDimension, scaled));
  LineSet set(image.size());
  // The order of kTurns matters here: without UpsideDown only the first two, the upright ones, are
  // tried. In Direction, bit 1 admits turns that keep the axes and bit 2 those that swap them.
  for (const Turn turn : std::span(kTurns).first(settings.UpsideDown ? 4 : 2)) {
    if ((settings.Direction & (SwapsAxes(turn) ? 2 : 1)) != 0) BuildLinesAtAngle(marks, turn, settings, set);
  }
  RefineLines(marks, settings, set);
  return set;
}

Result<ShadeLines> FindLinesOfShade(ImageView page, Shade shade, const FindTextSettings& settings) {
  ShadeLines found{{}, LineSet(page.size())};
  if (!(shade == Shade::kDark ? settings.FindDarkText : settings.FindInvertedText)) return found;
  YELM_ASSIGN(found.components, FindComponents(page, {.shade = shade}));
  // Light components are white on the page, so the search gets an inverted copy in which they are
  // black. The copy lasts until the call returns, and only the line set is kept.
  found.set = shade == Shade::kDark ? FindLinesAmong(found.components, page, settings)
                                    : FindLinesAmong(found.components, CopyInvertedPixels(page), settings);
  return found;
}

void PaintLines(LineSet& set, const ComponentSet& components, MutableImageView image, uint8_t level) {
  for (const LineList* list : set.lists()) {
    for (const CandidateLine& line : list->lines) {
      for (const LineMember& member : line.members)
        PaintRunsColor(components[member.mark], image, {level, level, level});
    }
  }
}

TextLineRecord RecordOf(const CandidateLine& line, bool inverted) {
  return {.Inverted = inverted,
          .Corners = ToTetragon(line.box),
          .StrokeWidth = line.StrokeWidth,
          .MaxCharHeight = line.MaxCharHeight,
          .Orientation = TextOrientation::kHorizontal,
          .Type = TextLineType::kMachinePrint,
          .NetworkIndex = kGenericNetworkIndex,
          .PrintTypeScore = -1};
}

Result<Vector<TextLineRecord>> FindRecords(ImageView page, const FindTextSettings& settings,
                                           MutableImageView index_image) {
  YELM_ASSIGN(ShadeLines dark, FindLinesOfShade(page, Shade::kDark, settings));
  YELM_ASSIGN(ShadeLines light, FindLinesOfShade(page, Shade::kLight, settings));
  // Needs both sets complete, and must come before any record is made or mark painted.
  if (settings.FindDarkText && settings.FindInvertedText) ResolveShadeConflicts(dark.set, light.set);
  Vector<TextLineRecord> records;
  for (ShadeLines* found : {&dark, &light}) {
    // Only horizontal lines become records, as RecordOf has a fixed orientation, but the index
    // image receives the marks of vertical lines too.
    for (const CandidateLine& line : found->set.horizontal.lines) records.push_back(RecordOf(line, found == &light));
    if (!index_image.empty()) PaintLines(found->set, found->components, index_image, kTextLineLabel);
  }
  return records;
}

bool IsCodeLine(const TextLineRecord& line) { return line.Label == "MICR"; }

void RemoveLinesWithinCodeLine(Vector<TextLineRecord>& lines) {
  const auto code_line = std::ranges::find_if(lines, IsCodeLine);
  const auto is_covered = [&](const TextLineRecord& line) {
    return std::any_of(code_line, lines.end(), [&](const TextLineRecord& cover) {
      return PixelBoxOf(cover.Corners).Contains(PixelBoxOf(line.Corners));
    });
  };
  // Every line from the first code line on serves as cover, so code lines have to stand last. Only
  // the part before them is compacted, which leaves the covers in place during the test. Without a
  // code line there is no cover and nothing goes.
  lines.erase(std::remove_if(lines.begin(), code_line, is_covered), code_line);
}

}  // namespace

Status FindTextLines(ImageView page, const FindTextSettings& settings, TextLineList& list,
                     MutableImageView index_image) {
  if (settings.FindMPLines == 1) {
    YELM_ASSIGN(Vector<TextLineRecord> found, FindRecords(page, settings, index_image));
    // Old lines are replaced by the new ones except for code lines, which are appended at the end,
    // where RemoveLinesWithinCodeLine expects them.
    std::ranges::copy_if(list.Lines, std::back_inserter(found), IsCodeLine);
    list.Lines = std::move(found);
  }
  RemoveLinesWithinCodeLine(list.Lines);
  list.Done = true;
  return kOk;
}

Image BuildTextLineMask(const FindTextSettings& settings, ImageView page, const ComponentSet& components,
                        int min_dimension) {
  const PageMarks marks(page, components, min_dimension);
  LineSet set(page.size());
  // Tries all four turns, whatever Direction and UpsideDown say.
  for (const Turn turn : kTurns) BuildLineCoresAtAngle(marks, turn, settings, set);
  for (LineList* list : set.lists()) {
    RemoveContainedLines(list->lines);
    // Distances above and below a line run along the page's y axis for horizontal lines and along
    // its x axis for vertical ones, hence the two resolutions.
    RemoveUnsupportedLines(list->lines, settings, list == &set.horizontal ? page.y_dpi() : page.x_dpi());
  }
  Image mask(page.size(), PixelFormat::kBitonal, page.resolution(), kWhite);
  PaintLines(set, components, mask, kBlack);
  return mask;
}

}  // namespace yelm
