/*
 * Finds the lines of the zones in order, letting earlier zones help to place later ones.
 * ZonePlacer turns a zone's expected box into the box to search, shifted by what an anchor zone
 * has shown. ZoneReader finds the text block in the binarized box, looks for each line near its
 * scaled offset, matches the line's column groups, draws them and appends the labelled boxes. The
 * corner it gives back becomes an anchor only if the block's top was found. Settings are turned
 * into pixels first, because the later steps count in pixels.
 */
#include "zones/bitonal/line_search_engine.h"

#include <cstdlib>
#include <numeric>

#include "core/settings_reader.h"
#include "zones/bitonal/profile_runs.h"
#include "zones/bitonal/text_block.h"
#include "zones/bitonal/zone_boxes.h"

namespace yelm {
namespace {

// Pixels at kZoneDpi.
constexpr int kSearchMargin = 60;
constexpr int kZoneMargin = 10;

constexpr int kMaxWidthPercent = 105;
constexpr double kHeightTolerance = 1.1;
constexpr double kLeastHeightRatio = 0.75;  // of a block that holds all its lines
constexpr int kGoodMatchCost = 50;
constexpr int kComponentHeightDpi = 300;

ZoneSettings InPixels(ZoneSettings zone, const ZonePage& page) {
  zone.bb = page.InPixels(zone.bb);
  for (int* length : {&zone.MaxShiftX, &zone.ProjX1, &zone.ProjX2}) *length = page.Across(*length);
  for (ZoneLineSettings& line : zone.lines) {
    for (int* length : {&line.LineOffsetX, &line.LineGap, &line.LineFixedWidth}) *length = page.Across(*length);
    for (int* length : {&line.LineOffsetY, &line.LineHeight, &line.LineMarginTop, &line.LineMarginBot}) {
      *length = page.Down(*length);
    }
  }
  return zone;
}

Span ExpectedRowsOf(const ZoneSettings& zone) {
  // Takes the first line as the topmost and the last as the lowest; the zone must have at least
  // one.
  return {zone.lines.front().LineOffsetY, zone.lines.back().LineOffsetY + zone.lines.back().LineHeight};
}

// A block of the wrong height has taken in other print, so only its more likely edge is believed.
TextBlock FindTextBlock(const RowProfiles& profiles, Span expected) {
  const int height = expected.last - expected.first;
  TextBlock block = FindTextBlockRows(profiles, height);
  if (height <= 0) return block;
  const double ratio = static_cast<double>(block.bottom - block.top) / height;
  // With 100 rows expected, a block of 70 is left as it is, since it cannot hold all the lines,
  // and one of 95 is near enough. One of 80 or 130 goes on to be corrected.
  if (ratio < kLeastHeightRatio || std::max(ratio, 1 / ratio) <= kHeightTolerance) return block;

  if (block.TopFound && block.BottomFound) {
    const bool top_is_nearer = std::abs(block.top - expected.first) < std::abs(block.bottom - expected.last);
    (top_is_nearer ? block.BottomFound : block.TopFound) = false;
  }
  // At most one edge is still believed here, so only one of the two assignments can run. Take rows
  // 5 to 140 where 0 to 100 were expected: the top is off by 5 and the bottom by 40, so the top
  // stays and the bottom becomes 5 + 110 = 115.
  const int tallest = TruncToInt(kHeightTolerance * height);
  if (block.TopFound) block.bottom = std::min(block.top + tallest, profiles.rows() - 1);
  if (block.BottomFound) block.top = std::max(block.bottom - tallest, 0);
  return block;
}

// Rows of the zone.
struct LineBand {
  int top = 0;
  int bottom = 0;
  int highest = 0;  // that its margin may reach
};

// The column at which a line would start if it had no offset.
int OriginOf(const ZoneLineSettings& line, const GroupMatch& match) {
  const auto& [widths, gaps] = line.layout;
  const int start = match.groups[0].first;
  if (line.LineOffsetX <= 0) return start;
  const int found_span = match.groups[widths.size() - 1].last - start;
  const int expected_span = std::reduce(widths.begin(), widths.end()) + std::reduce(gaps.begin(), gaps.end());
  // The offset is stretched as the print is: 30 becomes 33 when the groups span 220 where 200 was
  // expected.
  const int offset = expected_span == 0 ? line.LineOffsetX : MulDiv(line.LineOffsetX, found_span, expected_span);
  return start - std::max(offset, -kMaxImageSide);
}

// Finds and delivers the lines of one zone, whose settings are in pixels.
class ZoneReader {
 public:
  ZoneReader(const ZonePage& page, const ZoneSettings& settings, const BitonalZone& zone, Vector<TextLineRecord>& lines)
      : page_(page), settings_(settings), zone_(zone), lines_(lines) {}

  // Gives where the zone's text starts on the page, if that is sure enough for other zones to go by.
  Result<std::optional<PixelPoint>> Read(int color) {
    YELM_ASSIGN(RowProfiles profiles, ProfilesOf(settings_.ColorFlags));
    const TextBlock block = FindTextBlock(profiles, ExpectedRowsOf(settings_));
    const bool single = settings_.lines.size() == 1;
    YELM_TRY(single ? ReadLine(settings_.lines[0], {block.top, block.bottom})
                    : ReadSeveralLines(block, std::move(profiles), color));
    PixelPoint corner{zone_.box.left, zone_.box.top};
    // A lone line that turned out empty gives no place to go by, so the corner stays that of the
    // box.
    if (origin_ || !single) corner = {corner.x + std::max(origin_.value_or(0), 0), corner.y + block.top};
    return block.TopFound ? std::optional(corner) : std::nullopt;
  }

 private:
  Result<RowProfiles> ProfilesOf(ZoneColorFlags inks) const {
    return ComputeZoneRowProfiles(zone_, inks, settings_.ProjX1, settings_.ProjX2, page_.Down(kSearchMargin));
  }

  Status ReadSeveralLines(const TextBlock& block, RowProfiles profiles, int profile_color) {
    const int expected_height = ExpectedRowsOf(settings_).length() - 1;
    double scale = expected_height > 0 ? static_cast<double>(block.bottom - block.top) / expected_height : 1;
    // So short a block has not caught all the lines, and its height says nothing about their
    // scale.
    if (scale < kLeastHeightRatio) scale = 1;
    const auto scaled = [&](int length) {
      return TruncToInt(std::clamp(length * scale, kBounded.lowest, kBounded.highest));
    };

    for (const ZoneLineSettings& line : settings_.lines) {
      const int top = block.top + scaled(line.LineOffsetY);
      const int height = scaled(line.LineHeight);
      // Leaves room for a line that lies off its place: with its top at 100 and a height of 30,
      // rows 90 to 150 are searched.
      const Span around = Span{top - height / 3, top + 5 * height / 3}.ClippedTo(zone_.bitonal.bounds().rows());
      if (line.LineIgnore || around.empty()) continue;
      // Profiles are computed anew only when the ink differs from that of the line before; the
      // first line can share those the block was found with. Ignored lines have been skipped by
      // now and do not count as a change.
      if (std::exchange(profile_color, line.LineColor) != line.LineColor) {
        YELM_ASSIGN(profiles, ProfilesOf(ZoneColorFlags().set(line.LineColor)));
      }
      // Rows of the part count from around.first, which has to be added back. Each edge falls back
      // on its own to the scaled position.
      const TextBlock found = FindTextBlockRows(profiles.Part(around), height);
      YELM_TRY(ReadLine(line, {found.TopFound ? around.first + found.top : top,
                               found.BottomFound ? around.first + found.bottom : top + height, around.first}));
    }
    return kOk;
  }

  Status ReadLine(const ZoneLineSettings& line, const LineBand& band) {
    const int least_height =
        ScaleToResolution(page_.setup.find_text.MinCompHeight, page_.image.x_dpi(), kComponentHeightDpi);
    YELM_ASSIGN(const bool empty,
                IsLineBandEmpty(zone_.bitonal, band.top, band.bottom - band.top, line.LineOffsetX, least_height));
    if (empty) return kOk;
    const GroupMatch match = FindGroups(line, band);
    // An ignored line gets this far only when it is the zone's only one. It then still sets the
    // origin, so that the zone can serve as an anchor, but delivers nothing.
    origin_ = std::min(origin_.value_or(INT_MAX), OriginOf(line, match));
    if (!line.LineIgnore) Deliver(line, band, match);
    return kOk;
  }

  // Print that crosses a line often spares one half of its height.
  GroupMatch FindGroups(const ZoneLineSettings& line, const LineBand& band) const {
    const int height = band.bottom - band.top;
    const int least_width = settings_.lines.size() == 1 ? 3 * height : height;
    const bool fixed = line.LineFixedWidth > 0;
    const GroupSearch search{fixed ? -1 : line.LineGap, fixed ? line.LineFixedWidth : least_width, line.layout};
    const auto match = [&](int top, int rows) {
      return MatchLineGroups(ComputeZoneColumnProfile(zone_.bitonal, top, rows, line.LineOffsetX), rows, search);
    };
    GroupMatch best = match(band.top, height);
    // Tries the upper half, the lower and then the middle one, until a match is good enough. For
    // rows 100 to 140 these are 100 to 120, 120 to 140 and 110 to 130. On equal costs the earlier
    // match stays.
    for (const int offset : {0, height / 2, height / 4}) {
      if (best.cost <= kGoodMatchCost) break;
      best = std::ranges::min(best, match(band.top + offset, height / 2), {}, &GroupMatch::cost);
    }
    return best;
  }

  void Deliver(const ZoneLineSettings& line, const LineBand& band, const GroupMatch& match) {
    const int group_count = line.layout.LineNumGroups();
    const int right_margin = group_count == 1 ? line.LineGap / 2 : 0;
    const int left_margin = settings_.lines.size() == 1 ? right_margin : 0;
    const int top = std::max(band.top - line.LineMarginTop, band.highest);
    const int bottom = std::min(band.bottom + line.LineMarginBot, zone_.box.height() - 1);

    // Starts inside out, so that the first labelled group sets both sides: with an output 1000
    // wide, a window from 200 to 340 turns 999 and 0 into 200 and 340.
    Rect labelled{page_.output.width() - 1, zone_.box.top + top, 0, zone_.box.top + bottom};
    for (int group = 0; group < group_count; ++group) {
      if (!line.LineGroupMask[group]) continue;
      const Span columns = match.groups[group];
      const Rect window =
          Rect{columns.first - left_margin, top, columns.last + right_margin, bottom}.ClippedTo(zone_.bitonal.bounds());
      DrawZoneWindow(zone_, window, page_.output);
      if (line.LineLabelFlags[group]) labelled = labelled.UnitedWith(window.Shifted(zone_.box.left, zone_.box.top));
    }
    for (const String& label : line.LineLabels) lines_.push_back(MakeLabelledLine(line, label, labelled));
  }

  const ZonePage& page_;
  const ZoneSettings& settings_;
  const BitonalZone& zone_;
  Vector<TextLineRecord>& lines_;
  std::optional<int> origin_;  // the leftmost of the lines that hold text
};

// Carries what the earlier zones have shown about the card over to the later ones.
class ZonePlacer {
 public:
  explicit ZonePlacer(const ZonePage& page) : page_(page) {}

  void AddAnchor(const ZoneSettings& zone, PixelPoint found) {
    anchors_.push_back({{zone.bb.left, zone.bb.top}, found, zone.MaxShiftX});
  }

  // `color` becomes kNoInkFound when there is no ink to shrink the box to.
  Result<Rect> Place(const ZoneSettings& zone, int& color) {
    const Size size = page_.image.size();
    Rect box = zone.bb;
    // The better the place is known, the narrower the search: 60 pixels at kZoneDpi for the first
    // zone, 30 for later ones, and 12 once there is an anchor.
    int margin = page_.Down(kSearchMargin) / (std::exchange(first_, false) ? 1 : 2);
    if (const ZoneAnchor* anchor = FindAnchorZone(anchors_, {box.left, box.top}, size.height)) {
      const auto& [expected, found, tolerated_shift] = *anchor;
      // A card whose print starts too far left is taken to be printed larger.
      if (found.x < expected.x - tolerated_shift)
        width_percent_ = std::min(expected.x * 100 / (found.x + 1), kMaxWidthPercent);
      // The percentage is kept for later anchored zones as well. Print expected at 100 and found
      // at 95, beyond the tolerated shift, gives 100 * 100 / 96 = 104, so a right edge at 500 goes
      // to 520 before the box is shifted.
      if (width_percent_ > 100) box.right = box.right * width_percent_ / 100;
      box = ShiftZoneBox(box, {found.x - expected.x, found.y - expected.y}, size);
      margin = page_.Down(kSearchMargin) / 5;
    }
    if (zone.ShrinkZone) {
      const std::optional<Rect> inked = ShrinkZoneToInk(page_.image, page_.bitonal, box, margin, zone.ColorFlags);
      box = inked.value_or(box);
      if (!inked) color = kNoInkFound;
    }
    return ExpandZoneBox(box, page_.Down(kZoneMargin), size);
  }

 private:
  const ZonePage& page_;
  Vector<ZoneAnchor> anchors_;
  int width_percent_ = 100;
  bool first_ = true;
};

}  // namespace

Status ExtractZonesByLineSearch(const ZonePage& page, const ZoneExtractSettings& settings, TextLineList& list) {
  ZonePlacer placer(page);
  for (const ZoneSettings& given : settings.zones) {
    const ZoneSettings zone = InPixels(given, page);
    int color = zone.Color;
    YELM_ASSIGN(const Rect box, placer.Place(zone, color));
    if (page.image.is_gray() && page.output.is_gray()) return kInvalidParameter;
    if (!page.image.is_color()) continue;
    YELM_ASSIGN(const BitonalZone bitonal, BinarizeZoneBox(page, box, zone, color));
    YELM_ASSIGN(const std::optional<PixelPoint> corner, ZoneReader(page, zone, bitonal, list.Lines).Read(color));
    if (corner) placer.AddAnchor(zone, *corner);
  }
  // Reached only when no zone has failed; lines of the zones before a failure stay in the list.
  list.Done = true;
  return kOk;
}

}  // namespace yelm
