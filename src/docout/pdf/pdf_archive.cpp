/*
 * Builds the two streams that make a PDF archival: an XMP metadata packet and an sRGB colour
 * profile. The profile grows from the inside out. Small helpers give each tag as a finished
 * big-endian block, CreateSrgbProfile places the blocks behind a table of their offsets, and the
 * header goes in front last because it holds the total size. The packet takes its dates and
 * identifiers from one time that is passed in; only WriteXmpObject reads the clock.
 */
#include "docout/pdf/pdf_archive.h"

#include <cmath>

#include "core/arithmetic.h"
#include "core/random.h"
#include "core/text.h"
#include "imagefiles/byte_order.h"

namespace yelm {
namespace {

// ICC profiles give colours as XYZ under this illuminant.
using Xyz = std::array<double, 3>;
constexpr Xyz kD50 = {0.9642, 1.0, 0.8249};
// Together the three primaries give the white point: their X values add up to 0.96429, against
// 0.9642 in kD50. Changing one alone would tint white.
constexpr Xyz kRedPrimary = {0.43607, 0.22249, 0.01392};
constexpr Xyz kGreenPrimary = {0.38515, 0.71687, 0.09708};
constexpr Xyz kBluePrimary = {0.14307, 0.06061, 0.71410};
constexpr int kProfileHeaderBytes = 128;

// Stores each number as 16.16 fixed point: 1.0 becomes 65536 and 0.9642 becomes 63190.
FieldWriter& AppendXyz(FieldWriter& fields, const Xyz& color) {
  for (const double value : color) fields.U32(RoundToInt(value * 65536));
  return fields;
}

// A tag's data begins with its type and four reserved zero bytes. The type must have exactly four
// characters, hence the space in "XYZ ".
FieldWriter TagOfType(std::string_view type) {
  FieldWriter fields(ByteOrder::kBigEndian);
  fields.Append(AsBytes(type)).U32(0);
  return fields;
}

Bytes XyzTag(const Xyz& color) {
  FieldWriter fields = TagOfType("XYZ ");
  return AppendXyz(fields, color).bytes();
}

// The length counts the closing zero byte too. The zeros after it are the empty Unicode and script
// versions of the text, which this tag type always has room for.
Bytes DescriptionTag(std::string_view text) {
  constexpr int kEmptyTranslationsBytes = 78;
  return TagOfType("desc")
      .U32(text.size() + 1)
      .Append(AsBytes(text))
      .U8(0)
      .Append(Bytes(kEmptyTranslationsBytes))
      .bytes();
}

// Samples the sRGB decoding curve from 0 to 65535. The straight part near black covers i up to 10,
// where 10/255 is 0.0392 and gives 199; from 11 on the power law applies.
Bytes ToneCurveTag() {
  constexpr int kPoints = 256;
  FieldWriter fields = TagOfType("curv");
  fields.U32(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    const double encoded = i / (kPoints - 1.0);
    const double light = encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
    fields.U16(RoundToInt(light * UINT16_MAX));
  }
  return fields.bytes();
}

Bytes ProfileHeader(size_t profile_bytes) {
  constexpr uint32_t kVersion = 0x02100000;
  FieldWriter header(ByteOrder::kBigEndian);
  header.U32(profile_bytes).U32(0).U32(kVersion).Append(AsBytes("mntrRGB XYZ "));
  header.U16(2000).U16(1).U16(1).U16(0).U16(0).U16(0);  // a fixed date keeps the bytes the same
  header.Append(AsBytes("acsp")).Append(Bytes(28));     // no platform, flags, device or intent
  Bytes bytes = AppendXyz(header, kD50).bytes();
  // The fields so far end at byte 80. Zeros fill the other 48, so that the tag table starts where
  // data_offset assumes it.
  bytes.resize(kProfileHeaderBytes);
  return bytes;
}

// `declarations` continues an opened "xmlns:", so it starts with a prefix. It may carry further
// attributes, as the one for pdfaid does.
String XmpDescription(const char* declarations, const String& content) {
  return Format("<rdf:Description rdf:about=\"\" xmlns:%s>%s\n</rdf:Description>\n", declarations, content.c_str());
}

}  // namespace

String MakeHexIdentifier(const UtcTime& time) {
  // The stamp is the only seed, so times with equal stamps give equal digits.
  Random random(DosStamp(time));
  String digits;
  for (int i = 0; i < 8; ++i) digits += Format("%02x", static_cast<uint8_t>(random.Next()));
  return digits;
}

String CreateXmpPacket(const UtcTime& time) {
  const String date = FormatIsoTime(time);
  String uuid = MakeHexIdentifier(time) + MakeHexIdentifier(time);
  // Goes from back to front, so that no hyphen shifts a position still to come. The 32 digits
  // become groups of 8, 4, 4, 4 and 12.
  for (const size_t position : {20, 16, 12, 8}) uuid.insert(position, "-");
  return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
         "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n" +
         XmpDescription(R"(dc="http://purl.org/dc/elements/1.1/")", "<dc:format>application/pdf</dc:format>") +
         XmpDescription(R"(xap="http://ns.adobe.com/xap/1.0/")",
                        "<xap:CreateDate>" + date + "</xap:CreateDate><xap:ModifyDate>" + date + "</xap:ModifyDate>") +
         XmpDescription(R"(xapMM="http://ns.adobe.com/xap/1.0/mm/")",
                        "<xapMM:DocumentID>uuid:" + uuid + "</xapMM:DocumentID>") +
         XmpDescription(R"(pdfaid="http://www.aiim.org/pdfa/ns/id/" pdfaid:part="1" pdfaid:conformance="A")", "") +
         "</rdf:RDF></x:xmpmeta>\n<?xpacket end='w'?>\n";
}

void WriteXmpObject(PdfOutput& output, int number) {
  const String packet = CreateXmpPacket(CurrentUtcTime());
  // Without a /Filter, the date can later be overwritten in place by UpdateXmpModifyDate.
  output.WriteStreamObject(number, Format("<<\n/Type /Metadata\n/Subtype /XML\n/Length %zu\n>>", packet.size()),
                           AsBytes(packet));
}

Bytes CreateSrgbProfile() {
  constexpr int kTagEntryBytes = 12;
  const Bytes curve = ToneCurveTag();
  const std::pair<std::string_view, Bytes> tags[] = {
      {"desc", DescriptionTag("sRGB IEC61966-2-1 withBPC")},
      {"cprt", TagOfType("text").Append(AsBytes("No copyright")).U8(0).bytes()},
      {"wtpt", XyzTag(kD50)},
      {"rXYZ", XyzTag(kRedPrimary)},
      {"gXYZ", XyzTag(kGreenPrimary)},
      {"bXYZ", XyzTag(kBluePrimary)},
      {"rTRC", curve},
      {"gTRC", curve},
      {"bTRC", curve}};

  // With nine tags this is 128 + 4 + 9 * 12 = 240, a multiple of four like every padded value
  // after it.
  const size_t data_offset = kProfileHeaderBytes + sizeof(uint32_t) + std::size(tags) * kTagEntryBytes;
  FieldWriter table(ByteOrder::kBigEndian);
  FieldWriter data(ByteOrder::kBigEndian);
  table.U32(std::size(tags));
  for (const auto& [name, value] : tags) {
    table.Append(AsBytes(name)).U32(data_offset + data.bytes().size()).U32(value.size());
    // Pads to a multiple of four: the 21 bytes of "cprt" get 3 more. The table keeps the unpadded
    // size.
    data.Append(value).Number(0, -Count(value) & 3);
  }
  FieldWriter profile(ByteOrder::kBigEndian);
  return profile.Append(ProfileHeader(data_offset + data.bytes().size()))
      .Append(table.bytes())
      .Append(data.bytes())
      .bytes();
}

}  // namespace yelm
