#include "barcode/engine/pdf417/compaction.h"

namespace yelm::engine {
namespace {

using Codewords = std::span<const int>;

constexpr int kBase = 900;  // codewords from here on are not data

enum Control {
  kText = 900,
  kBytes = 901,
  kNumeric = 902,
  kByteShift = 913,
  kByteGroups = 924,
  kUserEci = 925,
  kGeneralEci = 926,
  kCharacterSetEci = 927,
  kMacroBlock = 928,
};

// Two characters to a codeword, from one of four tables.
class TextCompaction {
 public:
  void Append(int codeword, String& text) {
    for (const int value : {codeword / kTableSize, codeword % kTableSize}) {
      const auto entry = static_cast<uint8_t>(kTables[next_table_][value]);
      next_table_ = table_;
      if (entry >= kShiftTo) {
        next_table_ = entry - kShiftTo;
      } else if (entry >= kLatchTo) {
        next_table_ = table_ = entry - kLatchTo;
      } else {
        text += static_cast<char>(entry);
      }
    }
  }
  void CancelShift() { next_table_ = table_; }

 private:
  static constexpr int kTableSize = 30;
  // Added to the number of a table.
  static constexpr int kLatchTo = 0x80;
  static constexpr int kShiftTo = 0x90;
  static constexpr std::string_view kTables[] = {
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ \x81\x82\x93",
      "abcdefghijklmnopqrstuvwxyz \x90\x82\x93",
      "0123456789&\r\t,:#-.$/+%*=^\x83 \x81\x80\x93",
      ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'\x80",
  };

  int table_ = 0;
  int next_table_ = 0;  // differs after a shift
};

// Five codewords hold six bytes. Unless the run is known to be whole groups, its last ones hold one each.
void OKU_DecodeBytes(Codewords run, bool whole_groups, String& text) {
  constexpr int kGroup = 5;
  for (; Count(run) > kGroup || (Count(run) == kGroup && whole_groups); run = run.subspan(kGroup)) {
    int64_t value = 0;
    for (const int codeword : run.first(kGroup)) value = value * kBase + codeword;
    for (int shift = 40; shift >= 0; shift -= 8) text += static_cast<char>(value >> shift);
  }
  for (const int codeword : run) text += static_cast<char>(codeword);
}

// The encoder puts a 1 before the digits, to keep their leading zeros.
void OKU_Base900ToDecimal(Codewords group, String& text) {
  Vector<int> digits;  // the lowest first
  for (int carry : group) {
    for (size_t i = 0; i < digits.size() || carry > 0; ++i, carry /= 10) {
      if (i == digits.size()) digits.push_back(0);
      carry += digits[i] * kBase;
      digits[i] = carry % 10;
    }
  }
  for (int i = Count(digits) - 2; i >= 0; --i) text += static_cast<char>('0' + digits[i]);
}

void OKU_DecodeNumeric(Codewords run, String& text) {
  constexpr size_t kGroup = 15;
  for (size_t first = 0; first < run.size(); first += kGroup) {
    OKU_Base900ToDecimal(run.subspan(first, std::min(kGroup, run.size() - first)), text);
  }
}

// Splits off at most `count` codewords.
Codewords Take(Codewords& codewords, size_t count) {
  const Codewords taken = codewords.first(std::min(count, codewords.size()));
  codewords = codewords.subspan(taken.size());
  return taken;
}

}  // namespace

String OKU_DecodeCodewords(Codewords codewords) {
  String text;
  TextCompaction characters;
  int mode = kText;
  while (true) {
    Codewords run =
        Take(codewords, std::ranges::find_if(codewords, [](int c) { return c >= kBase; }) - codewords.begin());
    if (mode == kByteShift && !run.empty()) {
      text += static_cast<char>(Take(run, 1)[0]);
      mode = kText;
    }
    if (mode == kText) {
      for (const int codeword : run) characters.Append(codeword, text);
    } else if (mode == kNumeric) {
      OKU_DecodeNumeric(run, text);
    } else {
      OKU_DecodeBytes(run, mode == kByteGroups, text);
    }
    if (codewords.empty() || codewords[0] == kMacroBlock) return text;

    const int control = Take(codewords, 1)[0];
    characters.CancelShift();
    if (control == kText) characters = {};
    if (control <= kNumeric || control == kByteShift || control == kByteGroups) mode = control;
    // The number of an interpretation is not part of the text.
    if (control >= kUserEci && control <= kCharacterSetEci) Take(codewords, control == kGeneralEci ? 2 : 1);
  }
}

}  // namespace yelm::engine
