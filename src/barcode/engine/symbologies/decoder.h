// What the decoders of all symbologies share: they collect edge lines from scan lines, and votes from what they read
// between pairs of them.
#pragma once

#include "barcode/engine/lines/edge_line.h"
#include "barcode/engine/symbologies/tally.h"
#include "barcode/engine/symbology.h"

namespace yelm::engine {

inline constexpr int kNoPattern = 32767;  // as a width
inline constexpr int kNoCheckPosition = -1;

// The values of a symbol's characters or codewords, not yet text.
using SymbolValues = Vector<int>;

struct EdgePair {
  OKU_EdgeLine* start = nullptr;
  OKU_EdgeLine* stop = nullptr;

  bool operator==(const EdgePair&) const = default;
};

// Similar readings between one pair of edge lines.
struct OKU_Candidate {
  Symbology symbology{};
  EdgePair edges;
  Tally<SymbolValues> readings;  // all of one length
  int votes = 0;

  // Once it is accepted.
  String text;
  int check_position = 0;
  std::array<PixelPoint, 4> corners;  // start, stop, stop, start
  Rect box;
};

// One row or column at one threshold. Run 0 is light and may be empty.
struct ScannedLine {
  Runs runs;
  Heading heading;
  int position;
  int first_depth;
  int threshold;

  // A bar that the image's border cuts has no known width.
  int first_bar() const { return runs[0] == 0 ? 3 : 1; }
};

struct FoundPattern {
  SymbolEnd end;
  int first_element;
  int elements;
  int value;
};

class OKU_SymbologyDecoder {
 public:
  using Lines = Vector<OKU_EdgeLine*>;

  explicit OKU_SymbologyDecoder(Symbology symbology) : symbology_(symbology) {}
  virtual ~OKU_SymbologyDecoder() = default;

  // Enters the start and stop patterns of a line, and returns the width of the narrowest, or kNoPattern.
  virtual int ScanLine(const ScannedLine& line) = 0;
  // Between validation and pairing, for symbologies with several rows.
  virtual void OKU_AnalyseRows(const OKU_GrayView& /*view*/, Heading /*heading*/) {}
  // Votes for whatever stands between the two.
  virtual void ReadBetween(const OKU_GrayView& view, EdgePair edges) = 0;

  // None when the values fail their check.
  virtual std::optional<String> DecodeText(const SymbolValues& values) const = 0;
  // Whether a frequent single reading may stand in for a majority reading that fails.
  virtual bool AllowsTextFallback() const { return true; }
  virtual int CheckPosition(const SymbolValues& /*values*/) const { return kNoCheckPosition; }

  // Gives up the tracks that the scan has left behind.
  void OKU_CloseTracks(int position);
  void CloseAllTracks();
  void OKU_ValidateEdgeLines(Heading heading);
  // The pairs of which neither line is used yet.
  Vector<EdgePair> OKU_PairEdgeLines(Heading heading, Pass pass);

  Lines& lines(Heading heading, SymbolEnd end) { return lines_[static_cast<int>(heading)][static_cast<int>(end)]; }
  Vector<OKU_Candidate> TakeCandidates() { return std::exchange(candidates_, {}); }

 protected:
  // The symbol's length in widths of the pattern; 0 when it varies.
  virtual double StartLengthRatio() const { return 0; }
  virtual double StopLengthRatio() const { return 0; }

  OKU_EdgeLine& OKU_AddDetection(const ScannedLine& line, const FoundPattern& pattern);
  OKU_Candidate& OKU_AddVote(const SymbolValues& values, EdgePair edges);
  // Lines last as long as the decoder, because tracks and symbols refer to them after the lists drop them.
  OKU_EdgeLine* Keep(OKU_EdgeLine line);

 private:
  Symbology symbology_;
  Vector<UniquePtr<OKU_EdgeLine>> kept_;
  Lines lines_[4][2];
  Lines open_tracks_[2];
  Vector<OKU_Candidate> candidates_;
};

using Decoder = UniquePtr<OKU_SymbologyDecoder>;

}  // namespace yelm::engine
