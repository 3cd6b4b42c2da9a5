// Made-up identity cards of one kind, and learning their zones through the exported interface.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/image.h"

namespace yelm::test {

struct CardField {
  std::string label;
  std::string text;
  Rect box;
};

struct Card {
  Image image;  // colour, 300 dpi
  // "Name", "Number" in red, "BirthDate", "Expiry", and "Class" in white on blue.
  std::vector<CardField> fields;
};

// There are four persons.
Card MakeCard(int person, PixelPoint shift = {});

struct LearnedZones {
  int status = 0;
  std::string report;
  std::string find_text_operations;
  std::string zone_operations;
};

// The images are saved as "0.bmp" and so on.
LearnedZones LearnZones(std::span<const Card> cards, const std::string& option = "", int report_capacity = 50000);

}  // namespace yelm::test
