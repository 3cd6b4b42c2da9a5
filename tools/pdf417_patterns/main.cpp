// Writes the bar patterns of PDF417's codewords, which follow no formula:
//
//   yelm_pdf417_patterns data/barcode/pdf417_patterns.bin
//
// It has zint draw random symbols whose codewords it knows, until it has seen all 929 in all three clusters. The file
// holds two bytes for each, the high one first: the 15 modules between the first, always a bar, and the last, always
// a space. A set bit is a bar.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kCodewords = 929;
constexpr int kClusters = 3;
constexpr int kModules = 17;
constexpr int kUnseen = -1;

// The highest level of error correction gives the most codewords, and the only ones above 900.
constexpr int kColumns = 20;
constexpr int kRows = 45;
constexpr int kCorrectionCodewords = 512;
constexpr int kDataCodewords = kColumns * kRows - kCorrectionCodewords;
constexpr int kByteGroups = (kDataCodewords - 2) / 5;
constexpr int kLatchToByteGroups = 924;
constexpr int kPadding = 900;
constexpr int kMostSymbols = 200;

struct Symbol {
  std::string escaped_text;
  std::vector<int> codewords;
};

void AppendCorrection(std::vector<int>& codewords) {
  std::vector<int> generator{1};  // the highest power first
  for (int i = 0, root = 3; i < kCorrectionCodewords; ++i, root = root * 3 % kCodewords) {
    generator.push_back(0);
    for (int j = i + 1; j > 0; --j) generator[j] = (generator[j] + (kCodewords - root) * generator[j - 1]) % kCodewords;
  }
  std::vector<int> remainder = codewords;
  remainder.resize(kDataCodewords + kCorrectionCodewords);
  for (int i = 0; i < kDataCodewords; ++i) {
    for (int j = 1; j <= kCorrectionCodewords; ++j) {
      remainder[i + j] = (remainder[i + j] + (kCodewords - remainder[i]) * generator[j]) % kCodewords;
    }
  }
  for (size_t i = kDataCodewords; i < remainder.size(); ++i)
    codewords.push_back((kCodewords - remainder[i]) % kCodewords);
}

// Bytes above 127 leave the encoder no choice of compaction.
Symbol RandomSymbol(std::mt19937& random) {
  Symbol symbol{"", {kDataCodewords, kLatchToByteGroups}};
  for (int group = 0; group < kByteGroups; ++group) {
    int64_t value = 0;
    for (int i = 0; i < 6; ++i) {
      const int byte = 128 + static_cast<int>(random() % 128);
      symbol.escaped_text += "\\d" + std::to_string(byte);
      value = value * 256 + byte;
    }
    for (int64_t weight = 900LL * 900 * 900 * 900; weight > 0; weight /= 900) {
      symbol.codewords.push_back(static_cast<int>(value / weight % 900));
    }
  }
  symbol.codewords.resize(kDataCodewords, kPadding);
  AppendCorrection(symbol.codewords);
  return symbol;
}

std::vector<std::vector<bool>> DrawRows(const Symbol& symbol) {
  const std::string command = "zint -b 55 --binary --esc --secure 8 --dump --cols " + std::to_string(kColumns) +
                              " -d '" + symbol.escaped_text + "'";
  const std::unique_ptr<FILE, int (*)(FILE*)> dump(popen(command.c_str(), "r"), pclose);
  std::vector<std::vector<bool>> rows;
  std::vector<bool> row;
  for (int c = 0; dump && (c = std::fgetc(dump.get())) != EOF;) {
    if (c == '\n') {
      rows.push_back(row);
      row.clear();
    } else if (c != ' ') {
      const int bits = std::stoi(std::string(1, static_cast<char>(c)), nullptr, 16);
      for (int bit = 8; bit > 0; bit /= 2) row.push_back((bits & bit) != 0);
    }
  }
  if (rows.size() != kRows) throw std::runtime_error("zint did not draw the expected symbol");
  return rows;
}

void Learn(const Symbol& symbol, std::vector<int>& patterns) {
  constexpr int kLeadingCodewords = 2;  // the start and the row indicator
  const std::vector<std::vector<bool>> rows = DrawRows(symbol);
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      int pattern = 0;
      for (int i = 1; i < kModules - 1; ++i)
        pattern = pattern * 2 + (rows[row].at((kLeadingCodewords + column) * kModules + i) ? 1 : 0);
      int& known = patterns[row % kClusters * kCodewords + symbol.codewords[row * kColumns + column]];
      if (known != kUnseen && known != pattern) throw std::runtime_error("one codeword was drawn in two ways");
      known = pattern;
    }
  }
}

void WritePatterns(const char* path) {
  std::mt19937 random(1);
  std::vector<int> patterns(size_t{kClusters} * kCodewords, kUnseen);
  for (int symbols = 0; std::ranges::count(patterns, kUnseen) > 0; ++symbols) {
    if (symbols == kMostSymbols) throw std::runtime_error("some codewords never came up");
    Learn(RandomSymbol(random), patterns);
  }
  std::ofstream file(path, std::ios::binary);
  for (const int pattern : patterns) file << static_cast<char>(pattern >> 8) << static_cast<char>(pattern);
  if (!file.flush()) throw std::runtime_error("cannot write the file");
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc != 2) throw std::runtime_error("usage: yelm_pdf417_patterns OUTPUT");
  WritePatterns(argv[1]);
  return 0;
} catch (const std::exception& error) {
  std::fprintf(stderr, "%s\n", error.what());
  return 1;
}
