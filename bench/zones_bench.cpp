#include <benchmark/benchmark.h>

#include "support/page_call.h"
#include "support/sample_cards.h"

namespace yelm {
namespace {

// Five fields at 300 dpi, through the page call. Method 0, the slowest, reads each of them twenty-one times.
void ReadLearnedCard(benchmark::State& state) {
  std::vector<test::Card> samples;
  for (int person = 0; person < 3; ++person) samples.push_back(test::MakeCard(person));
  std::string operations =
      test::LearnZones(samples).zone_operations + test::Setting("CZoneExtract.PerformRecognition", 1);
  for (int zone = 0; zone < 5; ++zone) {
    operations += test::Setting("CZoneExtract.Binarization_Method.0" + std::to_string(zone) + ".Int",
                                static_cast<int>(state.range(0)));
  }
  const test::Card card = test::MakeCard(3);
  for (auto _ : state) benchmark::DoNotOptimize(test::ProcessPage(operations, card.image));
}
BENCHMARK(ReadLearnedCard)->Arg(0)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yelm
