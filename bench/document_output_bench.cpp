// Adding a page should cost about the same whatever the document already holds.
#include <benchmark/benchmark.h>

#include "docout/document_output.h"
#include "support/environment.h"
#include "support/pages.h"

namespace yelm {
namespace {

void AppendPage(benchmark::State& state, DocumentKind kind) {
  const Image page = test::MakeTextPage({.dpi = 200}).image;
  const test::ScratchFolder folder;
  const std::string path = folder / "document";
  const auto append = [&] { return WriteDocumentImage(kind, page, {}, {.path = path.c_str(), .append = true}); };
  // Counting from 1 leaves room for the timed append: Arg(5) makes 4 untimed appends and Arg(500)
  // makes 499.
  for (int i = 1; i < state.range(0); ++i) benchmark::DoNotOptimize(append());
  for (auto _ : state) benchmark::DoNotOptimize(append());
}
// The iteration count is fixed because every timed append lengthens the document. Ten of them
// follow the 4 or 499 untimed ones, so the two sizes stay far apart.
BENCHMARK_CAPTURE(AppendPage, pdf, DocumentKind::kPdf)->Arg(5)->Arg(500)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AppendPage, xps, DocumentKind::kXps)->Arg(5)->Arg(500)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yelm
