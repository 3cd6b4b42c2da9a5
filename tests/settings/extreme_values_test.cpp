/*
 * Runs the page call once for each documented numeric setting at 0, -1 and INT_MAX, and asks only
 * that it returns with a status that is not positive.
 */
#include <gtest/gtest.h>

#include <climits>

#include "support/busy_sheet.h"
#include "support/environment.h"
#include "support/page_call.h"
#include "support/scratch_working_folder.h"

namespace yelm::test {
namespace {

class EverySetting : public testing::TestWithParam<DocumentedSetting> {};

TEST_P(EverySetting, GivesAStatusAtExtremeValues) {
  static const Image kSheet = MakeBusySheet(100);
  const ScratchWorkingFolder folder;
  for (const int value : {0, -1, INT_MAX}) {
    EXPECT_LE(ProcessPage(GetParam().tokens + Setting(GetParam().key, value), kSheet).status, 0) << value;
  }
}

std::string NameOf(const testing::TestParamInfo<DocumentedSetting>& setting) {
  std::string name = setting.param.key;
  // GoogleTest allows only letters, digits and underscores in these names, so CSkewDetect.dx
  // becomes CSkewDetect_dx. Names must also be unique within the suite.
  std::ranges::replace(name, '.', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Documented, EverySetting, testing::ValuesIn(DocumentedSettings()), NameOf);

}  // namespace
}  // namespace yelm::test
