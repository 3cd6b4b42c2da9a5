/*
 * Runs the exported page call on images in memory and returns its results as plain values.
 * ProcessPage wraps the views as records and passes null for an empty side; TakeImage then copies
 * the pixels of an output record before the library releases it.
 */
#include "support/page_call.h"

#include "support/environment.h"

namespace yelm::test {

std::string Setting(const std::string& key, const std::string& value) {
  return "_LoadInlineSetting_[" + key + "=" + value + "] ";
}

std::string Setting(const std::string& key, int value) { return Setting(key, std::to_string(value)); }

nlohmann::json ProcessedPage::Json(const std::string& side) const { return nlohmann::json::parse(report).at(side); }

ProcessedPage ProcessPage(const std::string& operations, ImageView front, ImageView back) {
  InitLibrary();
  const ImageRecord front_input = AliasRecord(front);
  const ImageRecord back_input = AliasRecord(back);
  ImageRecord front_output{};
  ImageRecord back_output{};
  ImageRecord index_output{};
  std::string report(1 << 21, '\0');
  const int status = YELM_ProcessPage(operations.c_str(), report.data(), static_cast<int>(report.size()),
                                      front.empty() ? nullptr : &front_input, &front_output, &index_output,
                                      back.empty() ? nullptr : &back_input, &back_output, nullptr, nullptr, 0);
  // The buffer starts as 2 MiB of zeros, so the first zero marks the end of the text; Json() could
  // not parse the padding.
  report.resize(report.find('\0'));
  return {status, report, TakeImage(front_output), TakeImage(back_output), TakeImage(index_output)};
}

Image TakeImage(ImageRecord& record) {
  Image image = record.rows != nullptr ? CopyImageRecord(*Checked(record)) : Image();
  YELM_ReleaseImage(&record);
  return image;
}

}  // namespace yelm::test
