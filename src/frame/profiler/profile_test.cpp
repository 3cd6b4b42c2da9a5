// The test pass: the page of every test scan is found with the profile's settings, reported and deskewed.
#include <algorithm>

#include "cleanup/deskew/deskew_module.h"
#include "core/text.h"
#include "frame/profiler/page_detect_profiler.h"
#include "imagefiles/image_file.h"
#include "pagedetect/face_detection.h"
#include "pagedetect/page_detection.h"
#include "pagedetect/profiler/debug_images.h"
#include "pagedetect/profiler/profiler_files.h"

namespace yelm {
namespace {

// Goes to corner_mask_rad only for a scan whose corners are known; PrepareTestScan gives any other
// scan 0.
constexpr int kReferenceCornerMask = 150;  // units

// One scan of the pass, with what is found out about it.
struct TestScan {
  String name;
  ProfilerImage scan;
  // Still at its defaults when ReadTestScan returns; PrepareTestScan fills it in before the
  // detection.
  PageDetectSettings settings;
};

// `bits` is filled by the reader and used only for the message about an unsupported depth. Either
// failure is printed here and its status handed on, so callers need not report it again.
Result<TestScan> ReadTestScan(const String& name) {
  int bits = 0;
  Result<ProfilerImage> read = ReadProfilerImage(name, &bits);
  if (!read.ok()) {
    PrintToConsole(read.status() == kProfilerBadDepth ? Format("ERROR: image %s bitdepth = %d\n", name.c_str(), bits)
                                                      : Format("ERROR reading image %s\n", name.c_str()));
    return read.status();
  }
  return TestScan{name, std::move(*read), {}};
}

// The settings come from one of two places. When this run has just generated a profile, they are
// the table slot of the scan's class at the level chosen for that class. Otherwise they are loaded
// from the store for the scan's face and bit depth.
Result<PageDetectSettings> SettingsUnderTest(const TestPass& pass, const TestScan& test) {
  PageDetectSettings settings;
  const int k = ProfilerClass(test.scan.is_front, test.scan.is_color);
  if (pass.run.generate) {
    settings = pass.state.table[SlotOf(k, pass.state.chosen_levels[k])];
  } else {
    const Face face = test.scan.is_front ? Face::kFront : Face::kBack;
    YELM_ASSIGN(settings, CSkwDet::YRM_LoadSettings(pass.store, face, test.scan.image.bits()));
  }
  // Both sources get the same overrides, so a fresh profile and a loaded one are tried alike:
  // deskew and crop on, preserving of page corners off.
  settings.auto_deskew = settings.auto_crop = true;
  settings.fit.preserve_page_corners = {false, false};
  return settings;
}

// The robust settings, on the side of the threshold that the settings under test put the backing on.
Result<PageDetectSettings> ReferenceSettings(const TestPass& pass, const TestScan& test) {
  const ProfilerParameters& p = pass.state.parameters;
  PageDetectSettings reference = pass.target_loading;
  // The parameters hold one offset for left and right and one for top and bottom, so each is given
  // twice, in the order of the sides.
  reference.offsets = {p.TARGET_PAGE_OFFSET_LR, p.TARGET_PAGE_OFFSET_LR, p.TARGET_PAGE_OFFSET_TB,
                       p.TARGET_PAGE_OFFSET_TB};
  reference.filler.correct = test.settings.filler.correct;
  const uint8_t white = test.settings.background.original.white;
  // A white threshold at exactly kUndecided names neither side, so no reference can be built and
  // the scan ends with an error.
  if (white == BackgroundThresholds::kUndecided) {
    PrintToConsole(Format("ERROR: scanner %s side has undetermined color background\n", SideWord(test.scan.is_front)));
    return Status{ReturnError(kDegenerate.code())};
  }
  // Only the side of kUndecided on which the threshold lies counts, not the distance: every value
  // below it gives the first set, every value above it the second.
  reference.background.original = white < BackgroundThresholds::kUndecided
                                      ? BackgroundThresholds{127, {0, 0, 0}, {127, 127, 127}}
                                      : BackgroundThresholds{129, {129, 129, 129}, {255, 255, 255}};
  return reference;
}

// A corner file comes first. Without one, and unless no_reference is set, the page is searched for
// with the reference settings. An empty result is no error: it means that the test goes on without
// known corners. Corners from a file are widened, detected ones are returned as they were found.
Result<std::optional<Tetragon>> ReferenceCorners(const TestPass& pass, const TestScan& test) {
  const Result<std::optional<Tetragon>> from_file = ReadCornerFile(test.name, test.scan.image.size());
  if (!from_file.ok()) {
    PrintToConsole(
        Format("ERROR: corner info loaded from %s does not make sense\n", NameWithSuffix(test.name, ".crn").c_str()));
    return Status{ReturnError(from_file.status().code())};
  }
  if (*from_file) return std::optional<Tetragon>(WidenCorners(**from_file));
  if (pass.run.no_reference) return std::optional<Tetragon>();
  YELM_ASSIGN(const PageDetectSettings reference, ReferenceSettings(pass, test));
  Image copy = CopyImageRecord(test.scan.image);  // detection cuts the filler bands from the image it is given
  SheetFace face{reference, copy};
  YELM_ASSIGN(const DetectedPage detected, DetectPageInImage(face));
  // The overlay is drawn on the scan itself and not on `copy`, which the detection may have cut.
  // An empty debug_list suppresses it even when debug_images is set.
  if (pass.run.debug_images && *pass.run.debug_list != 0) {
    YELM_TRY(SaveProfilerOverlay(pass.run.debug_list, NameWithSuffix(test.name, "_test_auto_page.bmp"),
                                 {reference, test.scan.image, detected.boundary, detected.page}));
  }
  if (!detected.page.found) return std::optional<Tetragon>();
  return std::optional<Tetragon>(detected.page.second);
}

// The settings under test must be in place before the reference is built, because
// ReferenceSettings takes the filler sides and the background threshold from them.
Result<TestScan> PrepareTestScan(const TestPass& pass, const String& name) {
  YELM_ASSIGN(TestScan test, ReadTestScan(name));
  YELM_ASSIGN(test.settings, SettingsUnderTest(pass, test));
  // Called for its status alone. An undecided background thus stops every scan, also one with a
  // corner file or under no_reference, for which ReferenceCorners would not build these settings.
  YELM_TRY(ReferenceSettings(pass, test).status());
  YELM_ASSIGN(const std::optional<Tetragon> corners, ReferenceCorners(pass, test));
  test.settings.scan.corner_mask_rad = corners ? kReferenceCornerMask : 0;
  if (corners) test.settings.external.corners = *corners;
  // The detection only lists the name of its edge image; it writes none.
  test.settings.inert.Dump_Edge_Images = 1;
  return test;
}

// Reports one face, lowers its class's minimums and writes it deskewed.
Status FinishFace(const TestPass& pass, const SheetFace& face, const TestScan& test, ConfidenceMinimums& minimums) {
  pass.run.log.Sayf("Test %s\n", test.name.c_str());
  ReportConfidences(pass.run.log, face.results.deskew);
  minimums.Lower(face.results.deskew);
  YELM_ASSIGN(DeskewSettings deskew, CSkwCorr::YRM_LoadSettings(pass.store, Bag::kCommon, face.results.deskew.Angle));
  // A target below 1 stands for no target: the scan keeps its own horizontal resolution.
  if (deskew.target_dpi < 1) deskew.target_dpi = face.image.x_dpi();
  // The image deskewed is the one that went through the detection, since the results were found on
  // it, and not the scan as read.
  YELM_ASSIGN(const Image straight, DeskewImage(deskew, face.image, face.results));
  const String path = NameWithSuffix(test.name, "_deskewed.bmp");
  ListDebugImage(pass.run.debug_list, path);
  return WriteDumpBmpFile(path.c_str(), straight);
}

// A single scan, or the two faces of a sheet found together.
Status TestSheet(const TestPass& pass, std::span<const String> names,
                 std::array<ConfidenceMinimums, kProfilerClasses>& minimums) {
  Vector<TestScan> scans;
  for (const String& name : names) {
    YELM_ASSIGN(TestScan test, PrepareTestScan(pass, name));
    scans.push_back(std::move(test));
  }
  Vector<Image> copies;
  Vector<SheetFace> faces;
  // Room for all copies is reserved first, so that no later emplace_back moves an image that a
  // face has already been given.
  copies.reserve(scans.size());
  faces.reserve(scans.size());
  for (TestScan& test : scans) {
    if (scans.size() == 2) test.settings.filler.keep_filler_if_no_crop = false;
    faces.push_back({test.settings, copies.emplace_back(CopyImageRecord(test.scan.image))});
  }
  // Names arrive with the front before its back, so faces[0] is the front of a pair. A single scan
  // passes null for the second face.
  YELM_TRY(RunPageDetection(nullptr, faces[0], faces.size() == 2 ? &faces[1] : nullptr));
  for (const TestScan& test : scans) ListDebugImage(pass.run.debug_list, NameWithSuffix(test.name, "_test_edges.bmp"));
  Status written = kOk;
  for (int i = 0; i < Count(scans); ++i) {
    // The first face counts as a front, the second as its back.
    const int k = ProfilerClass(i == 0, scans[i].scan.is_color);
    written = FinishFace(pass, faces[i], scans[i], minimums[k]);
    YELM_TRY(written);
  }
  return written;
}

}  // namespace

// Steps through the names by one or two: with marks true, false, false the first sheet takes names
// 0 and 1 and the second name 2, so the mark of a pair's second name is never read. A marked name
// must have another after it. The minimums gather over all sheets and are reported only if none
// failed.
Status TestProfile(const TestPass& pass, std::span<String> names, const Vector<bool>& paired) {
  std::array<ConfidenceMinimums, kProfilerClasses> minimums{};
  pass.run.log.Say("\nTEST\n\n");
  Status written = kOk;
  for (int i = 0; i < Count(names);) {
    const int count = paired[i] ? 2 : 1;
    written = TestSheet(pass, names.subspan(i, count), minimums);
    YELM_TRY(written);
    i += count;
  }
  ReportMinimums(pass.run.log, minimums);
  return written;
}

}  // namespace yelm
