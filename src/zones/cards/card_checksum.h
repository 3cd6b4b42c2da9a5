// The Luhn check digit that ends a card number. Blanks between the digits do not count.
#pragma once

#include "networks/classifier.h"

namespace yelm {

// Whether the number is valid, if need be with the second choice for its least certain digit, which is then swapped in.
bool CorrectCardNumberChecksum(std::span<CharacterReading> number);
// Sets one digit to the value that makes the number valid.
void RepairCardNumberDigit(std::span<CharacterReading> number, int position);

}  // namespace yelm
