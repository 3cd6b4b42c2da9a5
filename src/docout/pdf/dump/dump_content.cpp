/*
 * Scans the content stream of a page for placed images and filled rectangles. A window over the
 * latest tokens is compared with fixed operator patterns after each token, and text objects are
 * skipped whole. The images must already be listed in the page, since a placement is matched to
 * them by name.
 */
#include "docout/pdf/dump/pdf_dump.h"

namespace yelm {
namespace {

constexpr int kMostRectangles = 10'000;

// "#" stands for any number and "/" for any name.
constexpr std::string_view kPlacement[] = {"q", "#", "#", "#", "#", "#", "#", "cm", "/", "Do", "Q"};
constexpr std::string_view kFilledRectangle[] = {"#", "#", "#", "rg", "#", "#", "#", "#", "re", "f"};
// The position of "/" in kPlacement, after q, six numbers and cm.
constexpr size_t kPlacedNameIndex = 8;

using Tokens = std::span<const PdfValue>;

// The last tokens, if they follow the pattern; else none.
Tokens MatchEnd(Tokens tokens, std::span<const std::string_view> pattern) {
  const auto matches = [](const PdfValue& token, std::string_view wanted) {
    return wanted == "#" ? token.is_number() : wanted == "/" ? token.kind == PdfValue::Kind::kName : token.Is(wanted);
  };
  // Early on there are fewer tokens than the pattern has, and the unequal lengths then prevent a
  // match.
  tokens = tokens.last(std::min(tokens.size(), pattern.size()));
  return std::ranges::equal(tokens, pattern, matches) ? tokens : Tokens();
}

template <size_t kCount>
std::array<double, kCount> Numbers(Tokens tokens, size_t first) {
  std::array<double, kCount> numbers{};
  for (size_t i = 0; i < kCount; ++i) numbers[i] = LeadingDouble(tokens[first + i].word);
  return numbers;
}

// Keeps the operands inside a text object out of the window. A stream that ends before ET is an
// error.
Status SkipTextObject(PdfTokenizer& tokens) {
  while (const PdfValue token = tokens.NextToken()) {
    if (token.Is("ET")) return kOk;
  }
  return kInvalidParameter;
}

bool PlaceImage(DumpPage& page, Tokens placement, int number) {
  const auto image = std::ranges::find(page.images, placement[kPlacedNameIndex].word, &DumpImage::name);
  if (image == page.images.end()) return false;
  // An image that is placed again keeps only its latest number and matrix.
  image->placement = number;
  image->matrix = Numbers<6>(placement, 1);
  image->after_text = page.has_text;
  return true;
}

}  // namespace

Status AnalyzeDumpContent(DumpPage& page) {
  ByteStream content(page.content);
  PdfTokenizer tokens(content, 0);
  Vector<PdfValue> recent;
  int placements = 0;
  int open_marks = 0;
  bool leading_image_pending = false;
  while (const PdfValue token = tokens.NextToken()) {
    page.has_text = page.has_text || token.Is("BT") || token.Is("TJ");
    if (token.Is("BT")) YELM_TRY(SkipTextObject(tokens));
    if (token.Is("BDC") || token.Is("BMC")) ++open_marks;
    // A stray EMC must not push the depth below zero.
    if (token.Is("EMC") && open_marks > 0) --open_marks;

    // The window holds no more tokens than the longest pattern, which is 11.
    if (recent.size() == std::size(kPlacement)) recent.erase(recent.begin());
    recent.push_back(token);
    if (const Tokens found = MatchEnd(recent, kPlacement); !found.empty() && PlaceImage(page, found, placements + 1)) {
      ++placements;
      leading_image_pending = leading_image_pending || !page.has_text;
    }
    // The end waits for open marked content to close. For an image between BDC and EMC, Q sets the
    // flag and EMC supplies the position, so the cut does not split the marked section.
    if (open_marks == 0 && std::exchange(leading_image_pending, false)) page.end_of_leading_images = token.end;
    if (const Tokens found = MatchEnd(recent, kFilledRectangle);
        !found.empty() && Count(page.rectangles) < kMostRectangles) {
      // The placement count tells how many images were placed before this rectangle.
      page.rectangles.push_back({Numbers<3>(found, 0), Numbers<4>(found, 4), placements});
    }
  }
  return kOk;
}

}  // namespace yelm
