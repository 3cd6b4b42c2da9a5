// The three lists of results in the JSON report, each a member of a side's object.
#pragma once

#include "frame/report/report.h"
#include "frame/report/report_text.h"

namespace yelm {

void WriteJsonBarcodes(ReportText& out, const BarcodeResults& barcodes);
void WriteJsonTextLines(ReportText& out, const Vector<TextLineRecord>& lines);
void WriteJsonGraphicLines(ReportText& out, const Vector<GraphicLine>& lines);

// Bytes outside printable ASCII become the code points of the same number.
String EscapeJsonText(std::string_view text);

}  // namespace yelm
