// What a PDF/A-1 document must carry.
#pragma once

#include "docout/calendar.h"
#include "docout/pdf/pdf_output.h"

namespace yelm {

inline constexpr std::string_view kEmptyStructureTree = "<<\n/Type /StructTreeRoot\n>>";

// Sixteen hexadecimal digits that depend on the time alone.
String MakeHexIdentifier(const UtcTime& time);
String CreateXmpPacket(const UtcTime& time);
// With the current time.
void WriteXmpObject(PdfOutput& output, int number);
// A version 2 ICC display profile.
Bytes CreateSrgbProfile();

}  // namespace yelm
