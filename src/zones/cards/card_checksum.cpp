#include "zones/cards/card_checksum.h"

#include "core/text.h"

namespace yelm {
namespace {

int LuhnDoubleDigit(int digit) { return 2 * digit % 10 + digit / 5; }

bool PassesLuhnCheck(std::span<const CharacterReading> number) {
  int sum = 0;
  bool doubled = false;
  for (auto position = number.rbegin(); position != number.rend(); ++position) {
    if (!IsDigit(position->best)) continue;
    const int digit = position->best - '0';
    sum += doubled ? LuhnDoubleDigit(digit) : digit;
    doubled = !doubled;
  }
  return sum % 10 == 0;
}

}  // namespace

bool CorrectCardNumberChecksum(std::span<CharacterReading> number) {
  if (PassesLuhnCheck(number)) return true;
  CharacterReading& weakest = *std::ranges::min_element(number, {}, &CharacterReading::margin);
  std::swap(weakest.best, weakest.second);
  if (PassesLuhnCheck(number)) return true;
  std::swap(weakest.best, weakest.second);
  return false;
}

void RepairCardNumberDigit(std::span<CharacterReading> number, int position) {
  char& digit = number[position].best;
  if (!IsDigit(digit)) return;
  for (digit = '0'; !PassesLuhnCheck(number);) ++digit;
}

}  // namespace yelm
