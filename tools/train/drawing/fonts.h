#pragma once

#include <hb.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawing/outline.h"

namespace yelm::train {

// May be used by several threads at once.
class Face {
 public:
  // Throws when the file is no font.
  explicit Face(const std::string& path);

  // Shaped, kerned and with lining figures, from the origin along the baseline. Empty when a character is missing.
  Outline Draw(std::string_view utf8, double extra_spacing = 0) const;
  Outline Draw(char character) const { return Draw(std::string_view(&character, 1)); }
  // The room between the ink of two characters, in ems.
  double Gap(char first, char second) const;

  bool italic() const;
  // Neither a hairline nor small capitals.
  bool IsForText() const;

 private:
  std::vector<Outline> DrawGlyphs(std::string_view utf8, double extra_spacing, bool ligatures) const;

  std::shared_ptr<hb_font_t> font_;
};

// The families of a font list, by their use.
class FontShelf {
 public:
  // Throws when a pattern of the list matches no file.
  explicit FontShelf(const std::string& list_path);

  bool Has(const std::string& use) const { return families_.contains(use); }
  // Every family is as likely as any other. Held-out print is upright. A use with nothing held out serves for both.
  const Face& Pick(const std::string& use, bool held_out, Random& random) const;
  int FaceCount(const std::string& use) const;

 private:
  using Family = std::vector<Face>;
  std::map<std::string, std::vector<Family>> families_;
};

}  // namespace yelm::train
