/*
 * Keeps three process-wide tables that map a slot number to a parsed network, filled from the
 * library's own blobs and, for orientation, also from the user's files. The character table has to
 * be loaded explicitly before it can be fetched, while the print type and orientation tables load
 * themselves when first asked for. Callers receive pointers to the tables themselves, so freeing a
 * table also empties what those pointers show.
 */
#include "networks/network_tables.h"

#include <algorithm>

#include "core/platform.h"
#include "embedded/card_digits_network.h"
#include "embedded/first_all_network.h"
#include "embedded/first_capitals_digits_network.h"
#include "embedded/first_capitals_network.h"
#include "embedded/first_digits_network.h"
#include "embedded/first_letters_digits_network.h"
#include "embedded/generic_network.h"
#include "embedded/micr_candidate_network.h"
#include "embedded/micr_network.h"
#include "embedded/mrz_candidate_network.h"
#include "embedded/mrz_filler_network.h"
#include "embedded/orient_arabic_network.h"
#include "embedded/orient_chinese_japanese_network.h"
#include "embedded/orient_cyrillic_network.h"
#include "embedded/orient_greek_network.h"
#include "embedded/orient_korean_network.h"
#include "embedded/orient_latin_network.h"
#include "embedded/preprocessing_network.h"
#include "embedded/print_type_network.h"
#include "embedded/second_all_network.h"
#include "embedded/second_capitals_digits_network.h"
#include "embedded/second_capitals_network.h"
#include "embedded/second_digits_network.h"
#include "embedded/second_letters_digits_network.h"
#include "records/text_lines.h"

namespace yelm {
namespace {

using EmbeddedBlob = ByteSpan (*)();

// From slot 1 on.
constexpr EmbeddedBlob kCharacterBlobs[] = {
    embedded::micr_network,
    embedded::micr_candidate_network,
    embedded::mrz_filler_network,
    embedded::mrz_candidate_network,
    embedded::generic_network,
    embedded::first_digits_network,
    embedded::first_capitals_network,
    embedded::first_capitals_digits_network,
    embedded::first_letters_digits_network,
    embedded::first_all_network,
    embedded::second_digits_network,
    embedded::second_capitals_network,
    embedded::second_capitals_digits_network,
    embedded::second_letters_digits_network,
    embedded::second_all_network,
    embedded::card_digits_network,
};
constexpr EmbeddedBlob kPrintTypeBlobs[] = {embedded::print_type_network};
constexpr EmbeddedBlob kOrientationBlobs[] = {
    embedded::orient_latin_network,  embedded::orient_chinese_japanese_network,
    embedded::orient_korean_network, embedded::orient_cyrillic_network,
    embedded::orient_greek_network,  embedded::orient_arabic_network,
};

// Chinese, Japanese and Korean characters are complex by nature.
constexpr int kComplexScriptSlots[] = {2, 3};
constexpr int kDirectionCount = 4;

constinit NetworkTable character_table;
constinit NetworkTable print_type_table;
constinit NetworkTable orientation_table;
// What the user slots of the orientation table are views of.
Immortal<std::array<Bytes, kNetworkSlots>> user_blobs;

// The preprocessing network is loaded last, so it marks a complete table.
bool IsReady(const NetworkTable& table) { return table[kPreprocessingSlot].loaded(); }

// Blob i goes to slot i + 1, so the order of a blob array fixes its slot numbers. A failure
// returns at once without touching slot 0, so a table that started empty stays unready even if
// some of its slots are filled.
Status LoadBuiltIn(NetworkTable& table, std::span<const EmbeddedBlob> blobs) {
  for (int i = 0; i < Count(blobs); ++i) {
    YELM_ASSIGN(table[i + 1], LoadRecognitionNetwork(blobs[i]()));
  }
  YELM_ASSIGN(table[kPreprocessingSlot],
              LoadRecognitionNetwork(embedded::preprocessing_network(), NetworkKind::kLinear));
  return kOk;
}

}  // namespace

Status LoadCharacterNetworks() { return LoadBuiltIn(character_table, kCharacterBlobs); }

void FreeCharacterNetworks() { character_table.fill({}); }

Result<const NetworkTable*> NetworkSlotTable() {
  if (!IsReady(character_table)) return kNotInitialised;
  return &character_table;
}

// Names must match exactly, case included. The result is a position in the name table, not a slot;
// SlotOfNetworkIndex makes that conversion.
std::optional<int> FindNetworkIndex(std::string_view name) {
  const auto* found = std::find(NetworkNameTable.begin(), NetworkNameTable.end(), name);
  if (found == NetworkNameTable.end()) return std::nullopt;
  return static_cast<int>(found - NetworkNameTable.begin());
}

// Only results from slot 6 to slot 15 are kept, and the rest fall back to the generic slot. Index
// 4 gives slot 6 and index 13 slot 15, unless the index is kGenericNetworkIndex; index 14 would
// land on the card digits and becomes generic. Clamping comes before the addition, so a huge index
// cannot overflow.
int SlotOfNetworkIndex(int network_index) {
  // Stored settings rely on the indices of the names, which lie two below the slots of the font families.
  const int slot = std::clamp(network_index, 0, kNetworkSlots) + 2;
  const bool names_family = slot >= kFirstFamilySlot && slot < kCardDigitSlot && network_index != kGenericNetworkIndex;
  return names_family ? slot : kGenericSlot;
}

Status LoadPrintTypeNetworks() { return LoadBuiltIn(print_type_table, kPrintTypeBlobs); }

void FreePrintTypeNetworks() { print_type_table.fill({}); }

Result<const NetworkTable*> PrintTypeNetworkTable() {
  if (!IsReady(print_type_table)) YELM_TRY(LoadPrintTypeNetworks());
  return &print_type_table;
}

Status LoadOrientationNetworks() {
  YELM_TRY(LoadBuiltIn(orientation_table, kOrientationBlobs));
  // Tagging has to follow the load, which replaces these slots with freshly parsed, untagged
  // networks.
  for (const int slot : kComplexScriptSlots) orientation_table[slot].tagged = true;
  return kOk;
}

void FreeOrientationNetworks() {
  // The views go first, because the user slots point into the blobs that the next line releases.
  orientation_table.fill({});
  for (Bytes& blob : *user_blobs) blob = Bytes();
}

// Parses and checks the file in local variables, so a failure leaves the slot and its blob as they
// were.
Status LoadOrientationNetworkFile(const UserNetworkFile& file) {
  if (file.slot < kFirstUserSlot || file.slot >= kNetworkSlots) return kInvalidParameter;
  Result<Bytes> blob = ReadWholeFile(file.path);
  if (!blob.ok()) return kBadNetwork;
  YELM_ASSIGN(RecognitionNetwork network, LoadRecognitionNetwork(*blob));
  if (network.header.output_count != kDirectionCount) return kBadNetwork;
  network.tagged = file.judges_complex;
  // The old view is overwritten before its blob is replaced, and the new blob must be kept because
  // the network borrows its weights and classes from it.
  orientation_table[file.slot] = network;
  (*user_blobs)[file.slot] = *std::move(blob);
  return kOk;
}

Result<const NetworkTable*> PrepareOrientationNetworks(std::span<const UserNetworkFile> enabled_files) {
  if (!IsReady(orientation_table)) YELM_TRY(LoadOrientationNetworks());
  for (const UserNetworkFile& file : enabled_files) {
    // A loaded slot is skipped without comparing paths. The first file that fails ends the call
    // with its error, but files loaded before it stay in the table.
    if (!orientation_table.at(file.slot).loaded()) YELM_TRY(LoadOrientationNetworkFile(file));
  }
  return &orientation_table;
}

}  // namespace yelm
