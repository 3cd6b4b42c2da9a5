// The three process-wide tables of networks. Built-in networks are views of the library's own data, so loading them
// allocates nothing.
#pragma once

#include <optional>

#include "networks/network.h"

namespace yelm {

// Slots of the character table.
inline constexpr int kMicrSlot = 1;            // "0123456789CP-/"
inline constexpr int kMicrCandidateSlot = 2;   // "MG": an E-13B digit, or anything else
inline constexpr int kMrzFillerSlot = 3;       // "MG": the "<" of a machine-readable zone
inline constexpr int kMrzCandidateSlot = 4;    // "MG": any character of such a zone
inline constexpr int kGenericSlot = 5;         // all print; "O" also stands for zero
inline constexpr int kFirstFamilySlot = 6;     // five sets of characters in each of two families of bold sans faces
inline constexpr int kCapitalsDigitsSlot = 8;  // tells OCR-B's "O" from its "0"
inline constexpr int kSecondFamilySlot = 11;
inline constexpr int kCardDigitSlot = 16;

Status LoadCharacterNetworks();
void FreeCharacterNetworks();
// kNotInitialised before YELM_Init and after YELM_Shutdown.
Result<const NetworkTable*> NetworkSlotTable();

// How settings and reports name the network of a text line; the position of a name is the line's network index.
inline constexpr std::array<std::string_view, kNetworkSlots> NetworkNameTable = {
    "Preprocess",         "MICR",
    "MICR_NOT_MICR",      "MP_GENERIC",
    "ArialBold[9]",       "ArialBold[A]",
    "ArialBold[A9]",      "ArialBold[Aa9]",
    "ArialBold[Aa9S]",    "HelveticaBold[9]",
    "HelveticaBold[A]",   "HelveticaBold[A9]",
    "HelveticaBold[Aa9]", "HelveticaBold[Aa9S]"};
std::optional<int> FindNetworkIndex(std::string_view name);
// The slot that reads what the name of this index promises. The default index is the generic network.
int SlotOfNetworkIndex(int network_index);

inline constexpr int kPrintTypeSlot = 1;  // "HM": hand print, machine print

Status LoadPrintTypeNetworks();
void FreePrintTypeNetworks();
// Loads the table if need be.
Result<const NetworkTable*> PrintTypeNetworkTable();

// Slots 1 to 6 of the orientation table hold Latin, Chinese and Japanese, Korean, Cyrillic, Greek and Arabic. Their
// classes "URDL" are the directions in which the top of a glyph can point.
inline constexpr int kFirstUserSlot = 9;

struct UserNetworkFile {
  int slot = kFirstUserSlot;  // 9 to 16
  const char* path = "";
  bool judges_complex = false;
};

Status LoadOrientationNetworks();
void FreeOrientationNetworks();
// kBadNetwork for a file that cannot be read or holds no sound network with four outputs.
Status LoadOrientationNetworkFile(const UserNetworkFile& file);
// The table, with the built-in networks and the enabled user networks. A slot keeps its first file until shutdown.
Result<const NetworkTable*> PrepareOrientationNetworks(std::span<const UserNetworkFile> enabled_files = {});

}  // namespace yelm
