#include "pagedetect/outline/cheque_mode.h"

#include "readers/cheque_reader.h"

namespace yelm {
namespace {

LineReaderParams ReaderParamsOf(const ChequeSearchSettings& search) {
  return {.EdgeLevelWithLine = search.check_luv_thr_front,
          .EdgeLevelWithoutLine = search.check_luv_thr_back,
          .MinLineCharacters = search.check_min_num_micr,
          .CandidateCapacity = search.check_max_num_micr,
          .MeasureCharHeights = search.check_micr_height_to_bot_offset_ratio,
          .MeasureTopInches = search.check_max_projective_check_height,
          .MeasurePercent = search.check_falloff_percent,
          .MeasurePercentExtra = search.check_alt_angle_peak_thr,
          .MeasureFactor = search.check_alt_angle_diff,
          .MeasureAngle1 = search.check_max_angle_diff_top,
          .MeasureAngle2 = search.check_max_angle_diff_bot,
          .MeasureAngleNoLine = search.check_max_angle_diff_lr,
          .CandidateThresholds = search.check_micr_thr,
          .MeasureInches1 = search.check_max_margin.top,
          .MeasureInches2 = search.check_max_margin.bottom,
          .MeasureInches3 = search.check_max_margin.left,
          .MeasureInches4 = search.check_max_margin.right};
}

TextLineRecord AsTextLine(const ChequeResult& cheque) {
  const Tetragon& corners = cheque.LineCorners;
  const bool lying = corners.top_right.x - corners.top_left.x > corners.bottom_left.y - corners.top_left.y;
  TextLineRecord line{.valid = true,
                      .Label = "MICR",
                      .Corners = corners,
                      .Orientation = lying ? TextOrientation::kHorizontal : TextOrientation::kVertical,
                      .Type = TextLineType::kMicr,
                      .Text = cheque.MicrText};
  line.CharScores.assign(cheque.MicrConfidence, cheque.MicrConfidence + line.Text.size());
  line.CharBoxes.assign(line.Text.size(), corners);
  line.Words = {{corners, 0, Count(line.Text)}};
  return line;
}

void AdoptSize(const ChequeResult& cheque, DocumentSizeSettings& document) {
  if (cheque.ChequeWidthInches > 0) document.document_larger_dim = cheque.ChequeWidthInches;
  if (cheque.ChequeHeightInches > 0) document.document_smaller_dim = cheque.ChequeHeightInches;
  if (cheque.ChequeWidthInches > 0 || cheque.ChequeHeightInches > 0) document.document_size = 0;
}

}  // namespace

Status ReadChequeOnFace(PageDetectSettings& settings, SheetFace& face) {
  const ChequeModeSettings& mode = settings.cheque;
  // The outline is measured in colour only; a grey or bitonal cheque is found as any other page.
  const bool measures = mode.finds_outline() && !settings.external.is_given() && face.image.is_color();
  if (!measures && !mode.reads_micr()) return kOk;

  ChequeResult cheque{.DetectOrientation = 1,
                      .SearchBothDirections = 1,
                      .FitLineBands = 1,
                      .ReadCharacters = mode.DoRecognitionMICR ? 1 : 0,
                      .MeasureOutline = measures ? 1 : 0,
                      .EdgeLevelChoice = mode.process_check_back ? 2 : 1,
                      .ChequeHeightInches = std::max(settings.document.document_smaller_dim, 0.0),
                      .ChequeWidthInches = std::max(settings.document.document_larger_dim, 0.0)};
  YELM_ASSIGN(const TetragonSides sides, ReadChequeInfo(face.image, ReaderParamsOf(mode.search), cheque));
  AdoptSize(cheque, settings.document);
  if (measures) {
    settings.external = {.use_external_tetragon_sides = true, .sides = sides};
    settings.rectify.rectangularize_curvature = true;
  }
  if (cheque.LineFound == 1) {
    face.text_lines.Lines.push_back(AsTextLine(cheque));
    face.text_lines.Done = true;
  }
  return kOk;
}

}  // namespace yelm
