#pragma once

#include "pagedetect/sheet_face.h"

namespace yelm {

// Runs the cheque reader on a grey or colour face, if the settings ask for it. A code line that it finds joins the text
// lines; a measured outline and size go into `settings`, as if the caller had given them.
Status ReadChequeOnFace(PageDetectSettings& settings, SheetFace& face);

}  // namespace yelm
