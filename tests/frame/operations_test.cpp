/*
 * Feeds operations strings to the parser and checks the attributes they leave in the store, or the
 * text that remains once tokens are taken out. Each parse starts from an empty store, so a value
 * can only come from the string at hand or a file it names. Settings may arrive inline or from
 * INI, JSON and XML files, and equivalent inputs must lead to equal results.
 */
#include <gmock/gmock.h>

#include "frame/operations/operations_string.h"
#include "records/barcodes.h"
#include "support/environment.h"
#include "support/pages.h"

namespace yelm {
namespace {

class Operations : public testing::Test {
 protected:
  // The same small page stands for front and back. The store and the list of refusals are members
  // because the tests read them after the local image has gone.
  Result<ParsedOperations> Parse(const std::string& operations) {
    const Image page({85, 110}, PixelFormat::kBgr, {300, 300});
    const ImageRecord record = AliasRecord(page);
    store_ = AttributeStore();
    refused_.clear();
    return ParseOperationsString(store_, operations, {&record, &record}, {}, refused_);
  }

  AttributeStore store_;
  String refused_;
  test::ScratchFolder scratch_;
};

TEST_F(Operations, TokensSetTheirKeys) {
  // An empty value means the key must not be set. Later tokens win: 3 gives way to 5, and a plain
  // output token after the enhanced one removes the enhanced setting. Some values are derived: 100
  // barcodes are capped at 64, and enhanced binarization raises 200 dpi to 400. The last corner of
  // the second field is found under index 01, as fields count from 0.
  const struct {
    const char* operations;
    const char* key;
    std::optional<int> value;
  } cases[] = {
      {"_DoDespeck_3_DoDespeck_5", "Despeckle.speckle_height", 5},
      {"_DoGrayOutput__DoBinarization_", "output_image_color_format", 3},
      {"_DoBinarization__DoGrayOutput_", "output_image_color_format", 2},
      {"_DoEnhancedBinarization__DoGrayOutput__DoBinarization_", "CBinarize.Enhance_Binarization", {}},
      {"_DoScaleImageToDPI_200_DoEnhancedBinarization_", "CSkewDetect.scaled_bw_image_dpi", 400},
      {"_DoPreview_ _DoScaleImageToDPI_0", "CSkewDetect.do_scale_to_dpi", 0},
      {"_DoRectangularization_ _DoPreview_", "CSkewDetect.do_rectangularization", 1},
      {"_DoPreview_2 _DeviceType_2", "CSkewDetect.do_blur_check", 1},
      {"_DeviceType_2", "CSkewDetect.min_valid_dpi", 50},
      {"_Do90DegreeRotation_1", "DetectOrientation.Found.back", 3},
      {"_Do90DegreeRotation_6", "DetectOrientation.AdditionalRotation", 2},
      {"_DoBarcodeDetection_1, 13_DoDespeck_1,99", "CBarcode.BC_PatchCodeAll", 1},
      {"_BarcodeSearchDirection_4", "CBarcode.Search_90_Degrees", 1},
      {"_BarcodeMaxPerImage_100", "CBarcode.BarPerPageMax", 64},
      {"_DoContourCleaning_", "CSBkgDet.Do_Contour", {}},
      {"_ExtractedFields_2,A,1,2,3,4,B,5,6,7,8", "CZoneExtract.Field.bbY2.01", 8},
      {"_LoadInlineSetting_[auto_crop = 0 ; off] _DoCropCorrection_", "auto_crop", 0},
      {"_LoadSetting_<Property Name=\"a.Bool\" Type=\"x\" Value=\"7\"/>", "a", 7},
      {"_LoadInlineSetting_{\"a\": TRUE}", "a", 1},
  };
  for (const auto& [operations, key, value] : cases) {
    ASSERT_EQ(Parse(operations).status(), kOk) << operations;
    // Values are looked up for the back image, so this also shows that the tokens reach more than
    // the front.
    EXPECT_EQ(store_.GetIntAttribute(Bag::kBackImage, key), value) << operations;
  }
}

TEST_F(Operations, EverySyntaxTakesAnEmptyText) {
  for (const char* operations : {R"(_LoadInlineSetting_{"CRecText.FieldTemplate.String": ""})",
                                 R"(_LoadInlineSetting_{"CRecText.FieldTemplate.String": "",})",
                                 R"(_LoadInlineSetting_[CRecText.FieldTemplate.String=""])",
                                 R"(_LoadInlineSetting_<Property Name="CRecText.FieldTemplate.String" Value=""/>)"}) {
    ASSERT_EQ(Parse(operations).status(), kOk) << operations;
    // An empty text must be stored as such; an unset key would give no value at all and fail the
    // comparison.
    EXPECT_EQ(store_.GetStringAttribute(Bag::kCommon, "CRecText.FieldTemplate.String"), "") << operations;
  }
  ASSERT_EQ(Parse(R"(_LoadInlineSetting_{"a.String": "x"})").status(), kOk);
  // The name is looked up with its .String ending, unlike names ending in .Bool, .Str or .Byte,
  // which the other tests look up without it.
  EXPECT_EQ(store_.GetStringAttribute(Bag::kCommon, "a.String"), "x");
}

TEST_F(Operations, ACameraIsNamedWithoutTheBlanksBeforeTheNextToken) {
  // The second string puts blanks on both sides of the name and a comma and a line break behind
  // it; none of them may become part of it.
  for (const char* operations : {"_DeviceType_2 _DeviceModel_4S", "_DeviceType_2 _DeviceModel_ 4S ,\n_DoDespeck_1"}) {
    ASSERT_TRUE(Parse(operations).ok());
    EXPECT_EQ(store_.GetStringAttribute(Bag::kCommon, "CSkewDetect.Device_Model.String"), "4S") << operations;
  }
  ASSERT_TRUE(Parse("_DeviceType_2 _DeviceMake_ _DeviceModel_" + std::string(70, 'x')).ok());
  // A make with nothing but a blank behind it is not stored, not even as an empty text.
  EXPECT_EQ(store_.GetStringAttribute(Bag::kCommon, "CSkewDetect.Device_Manufacturer.String"), std::nullopt);
  // Names are cut to 63 characters.
  EXPECT_EQ(store_.GetStringAttribute(Bag::kCommon, "CSkewDetect.Device_Model.String"), std::string(63, 'x'));
}

TEST_F(Operations, DocumentSizesReachTheEngineInInches) {
  // Unit 0 means centimetres, so 5.08 / 2.54 = 2 inches; unit 1 or none leaves the number as it
  // is. The unit follows the size in the string, so the conversion cannot be final when the size
  // is read.
  for (const auto& [unit, inches] : {std::pair{"", 5.08}, {"_DocDimUnit_1", 5.08}, {"_DocDimUnit_0", 2.0}}) {
    ASSERT_TRUE(Parse(std::string("_DocDimSmall_5.08") + unit).ok());
    EXPECT_EQ(store_.GetDoubleAttribute(Bag::kCommon, "CSkewDetect.document_smaller_dim"), inches);
  }
}

TEST_F(Operations, TheTextOfABarcodeIsNoToken) {
  // The number 13 is the length of the barcode's text, "_DoDespeck_,x", so the token and comma
  // inside it are taken as data. Only the "a" before and the "b" after remain.
  const Result<ParsedOperations> parsed = Parse("a_ExternalBarcodeBack_0,0,9,0,0,4,9,4,2,2,13,_DoDespeck_,xb");
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(parsed->text, "ab");
  const BarcodeResults barcodes = CBarcode::YRM_LoadResults(store_, Bag::kBackImage);
  ASSERT_EQ(barcodes.size(), 1U);
  EXPECT_EQ(barcodes[0].orientation, BarcodeOrientation::kTopToBottom);
  // The end lies midway between the corners (0, 4) and (9, 4), because this code is read from top
  // to bottom.
  EXPECT_EQ(barcodes[0].reading_end, (Point{4.5, 4}));
}

TEST_F(Operations, SettingsFilesApplyTheirOwnSectionsToTheLastLine) {
  // For process A, the plain section and the one ending in _A apply. The n=3 of section B or
  // outside a section, and the n=9 before the first one, must not. The last setting has no line
  // end behind it and still counts. Comments, quotes, a missing comma and an XML entity are part
  // of the input.
  const std::pair<const char*, const char*> files[] = {
      {"a.INI", "n=9\n[TARNEL]\n n = 1 ; one\r\ns.Str=\"a &\"\n[TARNEL_B]\nn=3\n[TARNEL_A]\nb.Byte=300"},
      {"a.json",
       "{\n\"TARNEL\":\n{\n\"n\": 1,\n\"Comment\": \"x\"\n\"s.Str\": \"a &\"\n},\n\"TARNEL_B\": {\n\"n\": 3\n}\n"
       "\"TARNEL_A\": {\n\"b.Byte\": 300"},
      {"a.xml",
       "<TARNEL>\n<Property Name=\"n\" Value=\"1\"/>\n<Property Name=\"Comment\"/>\n"
       "<Property Name=\"s.Str\" Value=\"a &amp;\"/>\n</TARNEL>\n<Property Name=\"n\" Value=\"3\"/>\n"
       "<TARNEL_A>\n<Property Name=\"b.Byte\" Value=\"300\"/>"}};
  for (const auto& [name, contents] : files) {
    test::WriteFile(scratch_ / name, contents);
    ASSERT_EQ(Parse("_ProcessID_<A>_LoadSettingsFromFile_<" + scratch_ / name + ">").status(), kOk) << name;
    EXPECT_EQ(store_.GetIntAttribute(Bag::kCommon, "n"), 1) << name;
    EXPECT_EQ(store_.GetStringAttribute(Bag::kCommon, "s"), "a &") << name;
    // A byte holds only the low eight bits: 300 - 256 = 44.
    EXPECT_EQ(store_.GetByteAttribute(Bag::kCommon, "b"), 44) << name;
  }
}

TEST_F(Operations, TokenFilesAreSplicedIn) {
  const std::string key = "OPERATIONS_STRING_TOKENS";
  // Repeated keys are joined in file order, quoted or not, so the INI and JSON files amount to the
  // single value in the XML one.
  const std::pair<const char*, std::string> files[] = {
      {"t.ini", "[" + key + "]\n" + key + "=_A_\n" + key + "=\"_B_\"\n[other]\nx=y\n"},
      {"t.json", "{\n\"" + key + "\":\n{\n\"" + key + "\": \"_A_\",\n\"" + key + "\": \"_B_\"\n}\n}\n"},
      {"t.xml", "<" + key + ">\n<Property Name=\"" + key + "\" Value=\"_A__B_\"/>\n</" + key + ">\n"}};
  for (const auto& [name, contents] : files) {
    test::WriteFile(scratch_ / name, contents);
    const Result<ParsedOperations> parsed = Parse("1_LoadOperationsStringTokensFromFile_<" + scratch_ / name + ">2");
    ASSERT_EQ(parsed.status(), kOk) << name;
    // The tokens replace the load instruction where it stood, between "1" and "2", with nothing
    // inserted around them.
    EXPECT_EQ(parsed->text, "1_A__B_2");
  }
}

}  // namespace
}  // namespace yelm
