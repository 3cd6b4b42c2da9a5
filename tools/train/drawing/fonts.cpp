/*
 * Turns text into outlines with HarfBuzz, and keeps the installed faces sorted by use. A Face
 * shapes the text into positioned glyphs, and HarfBuzz then replays each glyph through the
 * callbacks below, which append to the Outline passed as their untyped draw data. FontShelf reads
 * its list once, filters the faces of each family by their measured shape and style, and
 * afterwards only hands out references to them.
 */
#include "drawing/fonts.h"

#include <glob.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "chance.h"
#include "core/arithmetic.h"

namespace yelm::train {
namespace {

// HarfBuzz reports positions as integers, so this scale sets their precision: 1/4096 em. The
// constructor of Face sets it on the font, and InEms undoes it.
constexpr int kUnitsPerEm = 4096;
constexpr double kItalicKept = 0.2;  // most text is upright

// Fonts have y growing upwards and outlines downwards, hence the minus sign.
Point InEms(double x, double y) { return {x / kUnitsPerEm, -y / kUnitsPerEm}; }
// Relies on MoveTo having come first; without a contour, back() would be undefined.
Path& OpenContour(void* outline) { return static_cast<Outline*>(outline)->contours.back(); }

void MoveTo(hb_draw_funcs_t*, void* outline, hb_draw_state_t*, float x, float y, void*) {
  static_cast<Outline*>(outline)->contours.push_back({InEms(x, y)});
}

void LineTo(hb_draw_funcs_t*, void* outline, hb_draw_state_t*, float x, float y, void*) {
  OpenContour(outline).push_back(InEms(x, y));
}

void QuadraticTo(hb_draw_funcs_t*, void* outline, hb_draw_state_t*, float control_x, float control_y, float x, float y,
                 void*) {
  AppendCurve(OpenContour(outline), InEms(control_x, control_y), InEms(x, y));
}

// Two quadratic curves come close enough.
void CubicTo(hb_draw_funcs_t*, void* outline, hb_draw_state_t*, float first_x, float first_y, float second_x,
             float second_y, float x, float y, void*) {
  Path& contour = OpenContour(outline);
  // These control points make the two curves meet at the middle of the cubic, since the midpoint
  // of both is (start + 3 first + 3 second + end) / 8. The start must be read before AppendCurve
  // moves the end of the contour.
  const Point first = contour.back() * 0.25 + InEms(first_x, first_y) * 0.75;
  const Point second = InEms(x, y) * 0.25 + InEms(second_x, second_y) * 0.75;
  AppendCurve(contour, first, Midpoint(first, second));
  AppendCurve(contour, second, InEms(x, y));
}

// Built once, on first use, and then shared by all threads and kept until the program ends. No
// callback for closing is set, because Rasterize joins the last point of a contour to its first.
hb_draw_funcs_t* OutlinePen() {
  static hb_draw_funcs_t* const pen = [] {
    hb_draw_funcs_t* functions = hb_draw_funcs_create();
    hb_draw_funcs_set_move_to_func(functions, MoveTo, nullptr, nullptr);
    hb_draw_funcs_set_line_to_func(functions, LineTo, nullptr, nullptr);
    hb_draw_funcs_set_quadratic_to_func(functions, QuadraticTo, nullptr, nullptr);
    hb_draw_funcs_set_cubic_to_func(functions, CubicTo, nullptr, nullptr);
    return functions;
  }();
  return pen;
}

std::vector<std::string> FilesMatching(const std::string& pattern) {
  // Starts zeroed, so that a pattern without matches gives an empty list.
  glob_t found{};
  glob(pattern.c_str(), 0, nullptr, &found);
  std::vector<std::string> paths(found.gl_pathv, found.gl_pathv + found.gl_pathc);
  globfree(&found);
  std::erase_if(paths, [](const std::string& path) {
    return !path.ends_with(".ttf") && !path.ends_with(".otf") && !path.ends_with(".ttc");
  });
  return paths;
}

}  // namespace

// The font keeps its own reference to the face, and the face to the file, so both local ones can
// be released here. An unreadable file becomes an empty blob with no glyphs and is caught by the
// same check. Of a collection, the first face is taken. Copies of a Face share one font.
Face::Face(const std::string& path) {
  hb_blob_t* file = hb_blob_create_from_file(path.c_str());
  hb_face_t* face = hb_face_create(file, 0);
  const bool has_glyphs = hb_face_get_glyph_count(face) > 0;
  font_.reset(hb_font_create(face), hb_font_destroy);
  hb_face_destroy(face);
  hb_blob_destroy(file);
  if (!has_glyphs) throw std::runtime_error(path + " is not a font");
  hb_font_set_scale(font_.get(), kUnitsPerEm, kUnitsPerEm);
}

// Returns one outline per glyph, each already moved to its place along the baseline. With
// ligatures on, there may be fewer glyphs than characters.
std::vector<Outline> Face::DrawGlyphs(std::string_view utf8, double extra_spacing, bool ligatures) const {
  const hb_feature_t features[] = {{HB_TAG('l', 'n', 'u', 'm'), 1, 0, HB_FEATURE_GLOBAL_END},
                                   {HB_TAG('l', 'i', 'g', 'a'), ligatures, 0, HB_FEATURE_GLOBAL_END}};
  const std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer(hb_buffer_create(), hb_buffer_destroy);
  hb_buffer_add_utf8(buffer.get(), utf8.data(), Count(utf8), 0, Count(utf8));
  hb_buffer_guess_segment_properties(buffer.get());
  hb_shape(font_.get(), buffer.get(), features, Count(features));

  unsigned count = 0;
  const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer.get(), &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
  std::vector<Outline> outlines(count);
  Point pen{};
  for (unsigned i = 0; i < count; ++i) {
    // After shaping, codepoint holds a glyph index, and 0 is the glyph for a missing character.
    // One such glyph discards the whole text.
    if (glyphs[i].codepoint == 0) return {};
    hb_font_get_glyph_shape(font_.get(), glyphs[i].codepoint, OutlinePen(), &outlines[i]);
    const Point offset = pen + InEms(positions[i].x_offset, positions[i].y_offset);
    outlines[i].Transform([&](Point p) { return p + offset; });
    pen.x += InEms(positions[i].x_advance, 0).x + extra_spacing;
  }
  return outlines;
}

Outline Face::Draw(std::string_view utf8, double extra_spacing) const {
  Outline text;
  for (const Outline& glyph : DrawGlyphs(utf8, extra_spacing, true)) text.Add(glyph);
  return text;
}

// Ligatures are off so that the two characters stay two glyphs. Kerning still counts, and
// overlapping ink gives a negative gap. When a character is missing the result is 0.
double Face::Gap(char first, char second) const {
  const std::vector<Outline> pair = DrawGlyphs(std::string{first, second}, 0, false);
  return pair.size() == 2 ? pair[1].Measure().low.x - pair[0].Measure().high.x : 0;
}

bool Face::italic() const {
  return hb_style_get_value(font_.get(), HB_STYLE_TAG_ITALIC) != 0 ||
         std::abs(hb_style_get_value(font_.get(), HB_STYLE_TAG_SLANT_ANGLE)) > 3;
}

bool Face::IsForText() const {
  const float weight = hb_style_get_value(font_.get(), HB_STYLE_TAG_WEIGHT);
  // Small capitals draw b about as high as x. With x at 0.5 em, b must exceed 0.575. A face
  // without a b measures 0 and fails.
  return weight >= 300 && weight <= 800 && Draw('b').Measure().height() > 1.15 * Draw('x').Measure().height();
}

FontShelf::FontShelf(const std::string& list_path) {
  std::ifstream list(list_path);
  if (!list) throw std::runtime_error("cannot read " + list_path);
  for (std::string line; std::getline(list, line);) {
    std::string use;
    std::string pattern;
    // Takes the first two words of a line and skips lines with fewer. Each remaining line forms
    // one family.
    if (!(std::istringstream(line) >> use >> pattern) || use.starts_with('#')) continue;
    Family family;
    for (const std::string& path : FilesMatching("/usr/share/fonts/" + pattern)) {
      const Face face(path);
      if (use.ends_with("print") && !face.IsForText()) continue;
      if (use != "?print" || !face.italic()) family.push_back(face);
    }
    // Pick relies on this: it never meets a family without faces.
    if (family.empty()) throw std::runtime_error("no usable font is installed as " + pattern);
    families_[use].push_back(family);
  }
}

const Face& FontShelf::Pick(const std::string& use, bool held_out, Random& random) const {
  // A short list, such as that of the tests, may lack what a network is shown.
  if (!Has(use)) throw std::runtime_error("the font list has no faces for \"" + use + "\"");
  // A leading '?' in the list marks the held-out families of a use.
  const std::vector<Family>& families = families_.at(held_out && Has('?' + use) ? '?' + use : use);
  // A rejected italic redraws the family too. In a family of two upright and two italic faces, a
  // face it yields is italic with odds of 0.4 to 2, or one time in six.
  while (true) {
    const Face& face = train::Pick(random, train::Pick(random, families));
    if (!face.italic() || Chance(random, kItalicKept)) return face;
  }
}

// Counts only the families listed under exactly this name, so held-out ones need their '?'.
int FontShelf::FaceCount(const std::string& use) const {
  int count = 0;
  if (!Has(use)) return count;
  for (const Family& family : families_.at(use)) count += Count(family);
  return count;
}

}  // namespace yelm::train
