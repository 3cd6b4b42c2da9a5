#include "readers/micr/micr_fields.h"

#include "core/text.h"
#include "readers/micr/micr_cells.h"

namespace yelm {
namespace {

constexpr int kRoutingDigits = 9;
constexpr int kTransitLength = kRoutingDigits + 2;
constexpr int kBranchDashAt = 6;  // in the Canadian form, which has no check digit
constexpr int kMaxOnUsLength = 20;
constexpr int kAmountLength = 12;
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kSpecimenRouting = "000067895";
constexpr Span kRoutingPrefixes[] = {{0, 12}, {21, 32}, {61, 72}};

constexpr double kMinOnUsLeadOverDash = 0.4;
constexpr double kMinDashScore = 0.5;
constexpr double kMinSecondScoreForRepair = 0.1;

// The readings by position. Positions beyond the line hold no character.
class MicrLine {
 public:
  explicit MicrLine(PitchCells& cells) : cells_(cells) {}

  int length() const { return Count(cells_); }
  const CharacterReading& ReadingAt(int at) const {
    static constexpr CharacterReading kNone{'\0', '\0'};
    return at >= 0 && at < length() ? cells_[at].reading : kNone;
  }
  char operator[](int at) const { return ReadingAt(at).best; }
  bool MayBe(int at, char character) const { return (*this)[at] == character || ReadingAt(at).second == character; }
  // The first position, walking by `step`, that holds none of the characters.
  int Skip(int at, int step, std::string_view characters) const {
    while (Contains(characters, (*this)[at])) at += step;
    return at;
  }

  void Exchange(int at) { std::swap(cells_[at].reading.best, cells_[at].reading.second); }
  // Takes the second choice when only that is allowed. False when neither is.
  bool Prefer(int at, std::string_view allowed) {
    if (!Contains(allowed, (*this)[at]) && Contains(allowed, ReadingAt(at).second)) Exchange(at);
    return Contains(allowed, (*this)[at]);
  }
  bool Prefer(int at, char character) { return Prefer(at, std::string_view(&character, 1)); }
  void Blank(int at) { cells_[at].reading = kBlankReading; }

 private:
  PitchCells& cells_;
};

std::optional<int> FindTransitField(MicrLine& line) {
  const auto find = [&](auto matches) -> std::optional<int> {
    for (int at = 0; at + kTransitLength <= line.length(); ++at) {
      if (matches(at)) return at;
    }
    return std::nullopt;
  };
  const auto find_pair = [&](char opening, int distance) {
    return find([&](int at) { return line[at] == opening && line[at + distance] == kTransitSymbol; });
  };
  constexpr int kToClosing = kTransitLength - 1;
  if (const auto start = find_pair(kTransitSymbol, kToClosing)) return start;
  // The shorter sort codes of other countries follow the serial number's symbol at once.
  for (const int distance : {9, 8}) {
    if (const auto symbol = find_pair(kOnUsSymbol, distance)) return *symbol + 1;
  }
  const auto start =
      find([&](int at) { return line.MayBe(at, kTransitSymbol) && line.MayBe(at + kToClosing, kTransitSymbol); });
  if (start) {
    line.Prefer(*start, kTransitSymbol);
    line.Prefer(*start + kToClosing, kTransitSymbol);
  }
  return start;
}

String RoutingNumber(const MicrLine& line, int start) {
  String digits;
  for (int i = 1; i <= kRoutingDigits; ++i) digits += line[start + i];
  return digits;
}

bool HasRightCheckDigit(std::string_view routing) {
  constexpr int kWeights[] = {3, 7, 1};
  int sum = 0;
  for (int i = 0; i < kRoutingDigits; ++i) sum += kWeights[i % 3] * (routing[i] - '0');
  return sum % 10 == 0;
}

// Tries the most likely other digit, then the least sure one. A digit that was read clearly is never changed.
bool RepairRoutingNumber(MicrLine& line, int start) {
  Vector<int> ambiguous;
  for (int at = start + 1; at <= start + kRoutingDigits; ++at) {
    if (IsDigit(line.ReadingAt(at).second)) ambiguous.push_back(at);
  }
  if (ambiguous.empty()) return false;
  const auto mends = [&](int at) {
    line.Exchange(at);
    const bool right = HasRightCheckDigit(RoutingNumber(line, start));
    if (!right) line.Exchange(at);
    return right;
  };
  const auto second_score = [&](int at) { return line.ReadingAt(at).second_score; };
  const auto lead = [&](int at) { return line.ReadingAt(at).margin(); };
  const int likeliest = std::ranges::max(ambiguous, {}, second_score);
  const int least_sure = std::ranges::min(ambiguous, {}, lead);
  return (second_score(likeliest) >= kMinSecondScoreForRepair && mends(likeliest)) ||
         (lead(least_sure) < kSureMargin && mends(least_sure));
}

// Digits with a dash in them, up to the transit symbol.
bool SettleSortCode(MicrLine& line, int start) {
  const auto dash_score = [&](int at) {
    const CharacterReading& reading = line.ReadingAt(at);
    return reading.best == kDashSymbol ? reading.best_score : reading.second == kDashSymbol ? reading.second_score : 0;
  };
  const int length = line[start + 8] == kTransitSymbol ? 8 : line[start + 7] == kTransitSymbol ? 7 : 0;
  const int dash = length == 7 || dash_score(start + 3) > dash_score(start + 4) ? start + 3 : start + 4;
  const bool has_dash = length == 7 || dash_score(dash) > kMinDashScore;
  for (int at = start; at < start + length; ++at) {
    if (has_dash && at == dash) {
      line.Prefer(at, kDashSymbol);
    } else if (!line.Prefer(at, "0123456789 ")) {
      return false;
    }
  }
  return true;
}

bool ValidateTransitField(MicrLine& line, int start) {
  const auto has_routing_form = [&] {
    return line[start] == kTransitSymbol && line[start + kBranchDashAt] != kDashSymbol;
  };
  if (has_routing_form()) {
    for (int i = 1; i <= kRoutingDigits; ++i) {
      if (!line.Prefer(start + i, i == kBranchDashAt ? "0123456789-" : kDigits)) return false;
    }
    if (RoutingNumber(line, start) == kSpecimenRouting) return true;
  } else if (line[start - 1] == kOnUsSymbol && !SettleSortCode(line, start)) {
    return false;
  }
  if (!has_routing_form() || line[start + kTransitLength - 1] != kTransitSymbol) return true;

  if (!HasRightCheckDigit(RoutingNumber(line, start)) && !RepairRoutingNumber(line, start)) return false;
  const int prefix = LeadingInt(RoutingNumber(line, start).substr(0, 2));
  return std::ranges::any_of(kRoutingPrefixes, [&](Span prefixes) { return prefixes.Contains(prefix); });
}

// Before a sort code, a clear transit symbol and a few digits may precede the serial number.
int WithLeadingCode(const MicrLine& line, int serial_start) {
  constexpr int kMaxDistance = 4;
  constexpr double kMinLead = 0.75;
  const int at = line.Skip(serial_start - 1, -1, "0123456789 ");
  const bool found =
      serial_start - at <= kMaxDistance && line[at] == kTransitSymbol && line.ReadingAt(at).margin() > kMinLead;
  return found ? at : serial_start;
}

// Where the serial number before the transit field starts, if there is one.
int FindLineStart(const MicrLine& line, int transit) {
  constexpr int kSerialDigits = 6;
  int at = line.Skip(transit - 1, -1, " ");
  if (line[at] == kOnUsSymbol) {
    for (int opening = at - 1; opening >= 0; --opening) {
      if (line[opening] != kOnUsSymbol) continue;
      return line[transit] == kTransitSymbol ? opening : WithLeadingCode(line, opening);
    }
  } else if (const int opening = line.Skip(at, -1, kDigits); line[opening] == kOnUsSymbol) {
    if (at - opening == kSerialDigits) return opening;
  }
  return IsDigit(line[transit - 1]) ? transit - 1 : transit;
}

int FindOnUsStart(const MicrLine& line, int transit) {
  if (line[transit] == kTransitSymbol) return std::min(transit + kTransitLength, line.length());
  for (const int length : {8, 7}) {
    if (line[transit + length] == kTransitSymbol) return transit + length + 1;
  }
  return line.length() - 1;
}

// An amount that is complete and clear counts even where it was printed too far left. Were it taken for a part of the
// on-us field, its symbol would be replaced by a digit.
int FindAmountStart(const MicrLine& line, int on_us) {
  for (int at = on_us; at < on_us + kMaxOnUsLength; ++at) {
    const int closing = at + kAmountLength - 1;
    if (line[at] == kAmountSymbol && line.Skip(at + 1, 1, kDigits) == closing && line[closing] == kAmountSymbol)
      return at;
  }
  return on_us + kMaxOnUsLength;
}

// The last position of the field within `room`.
int SettleOnUsField(MicrLine& line, Span room) {
  for (int at = room.first; at <= room.last; ++at) {
    if (line[at] == kAmountSymbol || line[at] == kTransitSymbol) line.Exchange(at);
  }
  const int last_used = line.Skip(room.last, -1, " C/");
  const int last = last_used >= room.first ? last_used : room.last;

  // Single marks after the account number's symbol are dirt; two in a row are a serial number.
  int symbol = line.Skip(room.first, 1, " P") + 1;
  while (symbol <= last && line[symbol] != kOnUsSymbol) ++symbol;
  for (int at = symbol + 1; at < last; ++at) {
    if (line[at] != ' ' && line[at + 1] != ' ') return last;
  }
  return std::min(symbol, last);
}

enum class Amount { kAbsent, kPresent, kBad };

// The closing symbol may be beyond the end of the line.
Amount SettleAmountField(MicrLine& line, int start) {
  const int closing = start + kAmountLength - 1;
  if (line.length() < closing) return Amount::kAbsent;
  const bool opened = line.Prefer(start, kAmountSymbol);
  const bool closed = line.Prefer(closing, kAmountSymbol) || line.length() == closing;
  bool all_digits = true;
  for (int at = start + 1; at < closing; ++at) all_digits = line.Prefer(at, kDigits) && all_digits;
  if (!all_digits) return Amount::kBad;
  return opened && closed ? Amount::kPresent : Amount::kAbsent;
}

// The two look alike, and a dash is easily taken for the other.
void FavourDash(CharacterReading& reading) {
  if (reading.best == kOnUsSymbol && reading.second == kDashSymbol && reading.margin() < kMinOnUsLeadOverDash) {
    std::swap(reading.best, reading.second);
  }
  if (reading.best == kDashSymbol && reading.second == kOnUsSymbol) reading = {kDashSymbol, kOnUsSymbol, 1, 0};
}

}  // namespace

MicrFields ApplyMicrFieldRules(PitchCells& cells) {
  MicrLine line(cells);
  const Span whole{0, line.length() - 1};
  const std::optional<int> transit = FindTransitField(line);
  if (!transit) return {false, whole, whole};

  const bool transit_valid = ValidateTransitField(line, *transit);
  const int first = FindLineStart(line, *transit);
  const int on_us = FindOnUsStart(line, *transit);
  const int amount_start = FindAmountStart(line, on_us);
  const Span preprinted{first, SettleOnUsField(line, Span{on_us, amount_start - 1}.ClippedTo(whole))};
  const Amount amount = SettleAmountField(line, amount_start);
  MicrFields fields{transit_valid && amount != Amount::kBad, preprinted, preprinted};
  if (amount == Amount::kPresent) {
    for (int at = preprinted.last + 1; at < amount_start; ++at) line.Blank(at);
    fields.written.last = std::min(amount_start + kAmountLength - 1, whole.last);
  }
  return fields;
}

Result<MicrFields> ClassifyMicrCharacters(const UprightBand& band, PitchCells& cells) {
  for (PitchCell& cell : cells) {
    YELM_ASSIGN(cell.reading, ReadCell(band.image, cell, kMicrCharacters, band.character_height));
    FavourDash(cell.reading);
  }
  return ApplyMicrFieldRules(cells);
}

}  // namespace yelm
