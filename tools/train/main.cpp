// Makes everything in data/: the networks and the line recogniser's tables.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <stdexcept>

#include "text_tables.h"
#include "training.h"

namespace yelm::train {
namespace {

// Reads the command line, picks the recipes it names, and trains, assesses or draws each one on a
// pool of worker threads. The preprocessing filters are designed afresh in every run, because all
// networks work on the features they give. A training run writes them, and any tables wanted,
// before the first network starts. A trained network is saved and then read back for its
// assessment, so the printed figures describe the file on disk. One network's exception is counted
// and the others go on; an exception outside the workers ends the run.
constexpr const char* kUsage = R"(Usage: yelm_train [OPTION VALUE]... [NAME]...
Run from the project's root. A NAME is a blob of data/networks without "_network.bin", or "tables"; none means all.
  --fonts FILE      the list of fonts (tools/train/fonts.txt)
  --out FOLDER      where the blobs go (data)
  --effort FACTOR   on the number of examples, and so on the time (1)
  --seed NUMBER     (1)
  --threads NUMBER  networks trained side by side, which does not change them (4)
  --filters CELLS   width of the preprocessing filters; after a change every network must be trained again
  --require PERCENT fail when a network reads fewer of its test examples
  --do ACTION       train; assess, which measures the blobs in FOLDER; or draw, which writes sheets of examples there
)";

// kUsage repeats several of these defaults in brackets, so the two must change together.
struct Options {
  std::string fonts = "tools/train/fonts.txt";
  std::filesystem::path out = "data";
  double effort = 1;
  uint64_t seed = 1;
  int threads = 4;
  double filter_width = 2.1;
  double required_percent = 0;
  std::string action = "train";
  std::vector<std::string> names;

  bool Wants(const std::string& name) const { return names.empty() || std::ranges::count(names, name) > 0; }
  std::filesystem::path NetworkPath(const std::string& name) const {
    return out / "networks" / (name + "_network.bin");
  }
};

// Options come in pairs, and names may stand anywhere between them. A value is taken as it comes,
// even if it starts with dashes. Numbers that the standard library cannot parse throw as well, and
// main prints the message.
Options ParseOptions(std::span<char*> arguments) {
  Options options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string word = arguments[i];
    if (!word.starts_with("--")) {
      options.names.push_back(word);
      continue;
    }
    // Steps on to the value, and finds the end of the list when the option was the last word.
    if (++i == arguments.size()) throw std::runtime_error(kUsage);
    const std::string value = arguments[i];
    // clang-format off
    if (word == "--fonts") options.fonts = value;
    else if (word == "--out") options.out = value;
    else if (word == "--effort") options.effort = std::stod(value);
    else if (word == "--seed") options.seed = std::stoull(value);
    else if (word == "--threads") options.threads = std::max(1, std::stoi(value));
    else if (word == "--filters") options.filter_width = std::stod(value);
    else if (word == "--require") options.required_percent = std::stod(value);
    else if (word == "--do" && (value == "train" || value == "assess" || value == "draw")) options.action = value;
    else throw std::runtime_error(kUsage);
    // clang-format on
  }
  return options;
}

void Save(const std::filesystem::path& path, const Blob& blob) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(blob.data()), std::ssize(blob));
  // The stream buffers its output, so a full disk may show only at the flush; left to the
  // destructor, that failure would go unnoticed.
  if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
}

// A file that cannot be opened gives an empty blob, not an exception. Whether the bytes are a
// network is settled in AssessNetwork.
Blob Load(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// "draw" leaves at once; "train" and "assess" share the rest, so a fresh network is measured just
// as an old one would be.
void Follow(const Recipe& recipe, const Setup& setup, const Options& options) {
  if (options.action == "draw") return Save(options.out / (recipe.name + ".pgm"), DrawExamples(recipe, setup));
  const std::filesystem::path path = options.NetworkPath(recipe.name);
  if (options.action == "train") Save(path, TrainNetwork(recipe, setup));
  const Assessment assessment = AssessNetwork(Load(path), recipe, setup);
  std::printf("%s: %s\n", recipe.name.c_str(), assessment.report.c_str());
  std::fflush(stdout);
  // By now the blob is saved and its figures printed, so a network that falls short stays on disk
  // for a closer look.
  if (assessment.percent_right < options.required_percent) throw std::runtime_error(recipe.name + " falls short");
}

void Run(const Options& options) {
  std::vector<Recipe> recipes = AllRecipes();
  std::erase_if(recipes, [&](const Recipe& recipe) { return !options.Wants(recipe.name); });
  // Each name must match one recipe or "tables". Asking for "micr tables" gives 1 + 1 matches for
  // 2 names and passes; with "tables" misspelt it is 1 against 2, and the usage is shown. A name
  // given twice is refused the same way.
  if (Count(recipes) + options.Wants("tables") < Count(options.names)) throw std::runtime_error(kUsage);

  const Blob preprocessing = DesignPreprocessing(options.filter_width);
  // Written whichever names were given, so that the file on disk is the one that this run's
  // networks learn from.
  if (options.action == "train") Save(options.NetworkPath("preprocessing"), preprocessing);
  if (options.action == "train" && options.Wants("tables")) {
    Save(options.out / "text/trigram_table.bin",
         CountTrigrams("/usr/share/dict/american-english-large", EverydayEnglishTexts()));
    Save(options.out / "text/pair_spacing_table.bin", MeasurePairSpacing());
  }

  const FontShelf fonts(options.fonts);
  std::printf("%d faces of print, and %d held out\n", fonts.FaceCount("print"), fonts.FaceCount("?print"));
  // Setup holds the shelf by reference, so fonts must live as long as the workers, which all share
  // this one constant setup.
  const Setup setup{fonts, *LoadRecognitionNetwork(preprocessing, NetworkKind::kLinear), options.effort, options.seed};
  // A network that fails leaves the others to finish, which may have taken hours.
  std::atomic<int> next = 0;
  std::atomic<int> failures = 0;
  // Declared after everything the threads borrow. If Run leaves by an exception, these futures are
  // destroyed first, and their destructors wait for the threads to end.
  std::vector<std::future<void>> workers(options.threads);
  for (std::future<void>& worker : workers) {
    worker = std::async(std::launch::async, [&] {
      // The shared counter gives each index to one worker, so recipes start in list order as
      // threads come free. With four threads and one recipe, three workers leave at once.
      for (int i = next++; i < Count(recipes); i = next++) {
        try {
          Follow(recipes[i], setup, options);
        } catch (const std::exception& error) {
          std::fprintf(stderr, "%s: %s\n", recipes[i].name.c_str(), error.what());
          ++failures;
        }
      }
    });
  }
  for (std::future<void>& worker : workers) worker.get();
  // Thrown only after all workers are done, so that the exit code still tells a script about the
  // failures.
  if (failures > 0)
    throw std::runtime_error(std::to_string(failures) + " of " + std::to_string(Count(recipes)) + " failed");
}

}  // namespace
}  // namespace yelm::train

int main(int count, char** arguments) {
  try {
    yelm::train::Run(yelm::train::ParseOptions(std::span(arguments, count).subspan(1)));
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
