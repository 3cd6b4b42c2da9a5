/*
 * Checks how network blobs are parsed and how long the tables built from them live. Built-in
 * networks come with initialisation and go with shutdown, while a network from a user's file is
 * loaded on request into a slot that keeps it until shutdown. Names and indices are mapped to
 * slots, and a damaged blob must be refused as a whole.
 */
#include "networks/network_tables.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/text.h"
#include "embedded/generic_network.h"
#include "embedded/orient_greek_network.h"
#include "embedded/orient_latin_network.h"
#include "networks/classifier.h"
#include "support/environment.h"

namespace yelm {
namespace {

TEST(NetworkTables, HoldTheBuiltInNetworksFromInitToShutdown) {
  const test::ScopedPool pool(1 << 16);
  test::InitLibrary();
  EXPECT_TRUE(pool.IsClean());
  const NetworkTable& table = **NetworkSlotTable();
  const int kClassCounts[] = {0, 14, 2, 2, 2, 80, 12, 29, 40, 57, 80, 19, 31, 43, 61, 79, 10};
  for (int slot = 1; slot < kNetworkSlots; ++slot) {
    EXPECT_EQ(Count(table[slot].classes), kClassCounts[slot]);
    // A class costs 61 weights, so a network with 80 classes has 14400 + 4880 = 19280.
    EXPECT_EQ(table[slot].header.weight_count, 14400 + 61 * kClassCounts[slot]);
  }
  EXPECT_EQ(embedded::generic_network().size(), 39296U);
  EXPECT_EQ((**PrintTypeNetworkTable())[kPrintTypeSlot].header.weight_count, 9702);

  YELM_Shutdown();
  // Recognition without tables has to report an error, and a second init has to bring the tables
  // back.
  EXPECT_EQ(RecognizeCharacter(kGenericSlot, Image({9, 9}, PixelFormat::kBitonal, {}), {0, 0, 8, 8}).status(),
            kNotInitialised);
  test::InitLibrary();
  EXPECT_TRUE(NetworkSlotTable().ok());
}

TEST(NetworkTables, NamesSelectTheNetworkThatTheyDescribe) {
  const std::pair<const char*, int> kSlots[] = {{"MP_GENERIC", 5},   {"MICR", 5},          {"ArialBold[9]", 6},
                                                {"ArialBold[A]", 5}, {"ArialBold[A9]", 8}, {"HelveticaBold[Aa9S]", 15}};
  for (const auto& [name, slot] : kSlots) EXPECT_EQ(SlotOfNetworkIndex(FindNetworkIndex(name).value()), slot) << name;
  // An index without a network falls back to the generic slot, whereas a name that matches
  // nothing, if only by its case, gives no index.
  for (const int index : {INT_MIN, 14, INT_MAX}) EXPECT_EQ(SlotOfNetworkIndex(index), kGenericSlot);
  EXPECT_FALSE(FindNetworkIndex("mp_generic"));
}

TEST(NetworkBlob, IsRefusedWhenCutOrInconsistent) {
  const ByteSpan sound = embedded::orient_latin_network();
  for (const size_t size : {size_t{0}, size_t{43}, size_t{50}, size_t{300}, sound.size() - 1}) {
    EXPECT_EQ(LoadRecognitionNetwork(sound.first(size)).status(), kBadNetwork) << size;
  }
  // The counts of the header, the class bytes, the layer count, and each word of the layer that reads two rows.
  constexpr int kBlockLayer = 15 + 9 * 10;
  std::vector<int> words = {0, 1, 5, 9, 10, 11, 14};
  // Fifteen words come before the layers and a layer takes ten, so this one starts at word 105,
  // which is byte 420.
  for (int i = 0; i < 10; ++i) words.push_back(kBlockLayer + i);
  for (const int word : words) {
    for (const int32_t value : {-1, 1'000'000, INT_MAX}) {
      // A fresh copy keeps each trial to a single wrong word.
      std::vector<uint8_t> blob(sound.begin(), sound.end());
      std::memcpy(&blob[4 * word], &value, sizeof value);
      EXPECT_EQ(LoadRecognitionNetwork(blob).status(), kBadNetwork) << word << " " << value;
    }
  }
}

TEST(UserNetworks, KeepTheirFirstFileUntilShutdown) {
  const test::ScratchFolder folder;
  const std::string latin = folder / "latin", greek = folder / "greek", generic = folder / "generic";
  test::WriteFile(latin, AsText(embedded::orient_latin_network()));
  test::WriteFile(greek, AsText(embedded::orient_greek_network()));
  test::WriteFile(generic, AsText(embedded::generic_network()));
  const auto prepare = [](const std::string& path) {
    const UserNetworkFile file{kFirstUserSlot, path.c_str(), true};
    return PrepareOrientationNetworks({&file, 1});
  };
  const auto equals_slot = [](const NetworkTable& table, int slot) {
    return std::memcmp(table[kFirstUserSlot].weights, table[slot].weights, 1000) == 0 && table[kFirstUserSlot].tagged;
  };

  const test::ScopedPool pool(1 << 20);
  // Refused files must not occupy the slot, or the Latin file after them could not be loaded into
  // it.
  EXPECT_EQ(prepare(folder / "missing").status(), kBadNetwork);
  EXPECT_EQ(prepare(generic).status(), kBadNetwork);
  EXPECT_TRUE(equals_slot(**prepare(latin), 1));
  // The slot is taken by now, so asking for the Greek file still gives the Latin network, equal to
  // slot 1. Only after a shutdown does the same request give the one equal to slot 5.
  EXPECT_TRUE(equals_slot(**prepare(greek), 1));
  YELM_Shutdown();
  EXPECT_TRUE(equals_slot(**prepare(greek), 5));
  YELM_Shutdown();
  EXPECT_TRUE(pool.IsClean());
}

}  // namespace
}  // namespace yelm
