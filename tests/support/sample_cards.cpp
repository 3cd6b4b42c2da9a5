/*
 * Builds colour cards whose field texts and boxes are known, and feeds them to the exported call
 * that learns zones. MakeCard paints a background, prints the fields and keeps the box that
 * DrawText returns for each. LearnZones saves the cards as BMP files, describes their fields in
 * XML through DocumentOf, and joins documents and paths into two marked lists in the same order,
 * so that entry i of both is the same card.
 */
#include "support/sample_cards.h"

#include <cstring>

#include "core/text.h"
#include "imagefiles/image_file.h"
#include "support/environment.h"
#include "support/pages.h"
#include "zones/braq/xml_text.h"

namespace yelm::test {
namespace {

constexpr const char* kLabels[] = {"Name", "Number", "BirthDate", "Expiry", "Class"};
constexpr const char* kPersons[][5] = {{"MARTHA KENDALL", "48210375", "03/14/1985", "11/02/29", "TRUCK AND VAN"},
                                       {"PETER BLAKE", "90357126", "12/25/1972", "06/30/31", "PASSENGER"},
                                       {"ALEXANDER HARTMANN", "15649083", "07/08/2001", "01/19/28", "MOTOR BYKE"},
                                       {"HANNAH BERG", "73920468", "10/31/1994", "09/23/30", "FARM TRUCK"}};

std::string DocumentOf(const Card& card) {
  String document =
      Format("<Document npages=\"1\">\n<Pages>\n<Pag id=\"0\" wd=\"%d\" ht=\"%d\"/>\n</Pages>\n<Fields>\n",
             card.image.width(), card.image.height());
  for (int id = 0; const auto& [label, text, box] : card.fields) {
    document += Format("<Fld id=\"%d\" rt=\"[%d,%d-%d,%d]\" lb=\"%s\">%s</Fld>\n", id++, box.left, box.top, box.right,
                       box.bottom, EscapeXmlText(label, "\"&<>").c_str(), text.c_str());
  }
  return (document + "</Fields>\n</Document>\n").c_str();
}

}  // namespace

Card MakeCard(int person, PixelPoint shift) {
  Card card{Image({1012, 638}, PixelFormat::kBgr, {300, 300}), {}};
  FillBox(card.image, card.image.bounds(), {225, 235, 228});
  for (int y = 0; y < card.image.height(); y += 14) FillBox(card.image, {0, y, 1011, y + 1}, {205, 225, 200});
  // The band follows the vertical shift but spans the full width. "Class", the last label, has its
  // baseline at 135 + 400 = 535 and so lies on it in white ink.
  FillBox(card.image, Rect{0, 470, 1011, 570}.Shifted(0, shift.y), {110, 50, 20});
  for (int i = 0; i < Count(kLabels); ++i) {
    const Bgr ink = i == 1 ? Bgr{30, 30, 190} : i == 4 ? Bgr{245, 245, 245} : Bgr{25, 25, 25};
    const Rect box =
        DrawText(card.image, {300 + shift.x, 135 + 100 * i + shift.y}, kPersons[person][i], {kSansBoldFont, 10, ink});
    card.fields.push_back({kLabels[i], kPersons[person][i], box});
  }
  // Seeded by the person, so the same card comes out the same again.
  AddNoise(card.image, 3, person + 1);
  return card;
}

LearnedZones LearnZones(std::span<const Card> cards, const std::string& option, int report_capacity) {
  InitLibrary();
  // Must outlive the call below, which is given paths into it.
  const ScratchFolder folder;
  std::string documents;
  std::string images;
  for (int i = 0; i < Count(cards); ++i) {
    const std::string path = folder / (std::to_string(i) + ".bmp");
    if (const Status saved = WriteImageFile(path.c_str(), ImageFileType::kBmp, cards[i].image); !saved.ok())
      return {saved.code()};
    documents += "#BRAQ_DATA_" + DocumentOf(cards[i]);
    images += "#BRAQ_IMAGE_" + path;
  }
  constexpr int kCapacity = 50000;
  // Exactly as long as its capacity says, so that a read beyond it is seen.
  std::vector<char> report(report_capacity);
  // The option goes in through the same buffer that the report comes back in. An option that fills
  // it leaves no closing zero, so strnlen below stops at the capacity.
  std::copy_n(option.begin(), std::min<size_t>(option.size(), report.size()), report.begin());
  std::vector<char> find_text(kCapacity);
  std::vector<char> zones(kCapacity);
  int sizes[] = {kCapacity, kCapacity};
  const int status = YELM_CreateXMLZoneDescription(report.data(), report_capacity, documents.c_str(), images.c_str(),
                                                   find_text.data(), &sizes[0], zones.data(), &sizes[1], 0);
  return {status, std::string(report.data(), strnlen(report.data(), report.size())), find_text.data(), zones.data()};
}

}  // namespace yelm::test
