// Model files: a model is a text file (TOML) that names its textures and
// places building elements, with their edits, the way the house does.
// Reading checks everything a frame will rely on, so that drawing a model
// never meets a value it cannot use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/decimal.h"
#include "model/text_style.h"

namespace model {

constexpr int FORMAT = 1;
constexpr uint64_t MAX_FILE_BYTES = 16u << 20;
// As many elements as placements: each element is named by a placement.
constexpr size_t MAX_TEXTURES = 64, MAX_PLACEMENTS = 4096, MAX_ELEMENTS = MAX_PLACEMENTS, MAX_EDITS = 65536;
// The most quads a frame drawn cell by cell may draw (the house's frame,
// --exact), counted from the placements' bounds: a frame of a whole-lattice
// element is about a million.
constexpr uint64_t MAX_FRAME_QUADS = 2000000;
// The most quads the meshes of a frame drawn merged may be made from,
// counted the same way once for each drawing (placements drawn alike share
// a mesh): made once a revision, flat cells at about two million a second
// here, into a few bytes each once merged; cells merge less where edits
// moved their points, and edits are bounded on their own.
constexpr uint64_t MAX_MESH_QUADS = 2000000;
// The most points a model's edits may remove or move in all: a frame drawn
// cell by cell makes every edit again, and an opening may take a whole
// lattice (251,001 points).
constexpr uint64_t MAX_EDIT_POINTS = 2000000;

// One step of a placement's transform: a translation by (x, y, z), or a
// rotation by angle degrees about it.
struct Step {
  bool rotate;
  float angle, x, y, z;
  bool operator==(const Step&) const = default;
};

enum class EditKind { OCTAGON, DOOR, WINDOW, STAIR, REMOVE, MOVE, OPENING };

// The key that names an edit of this kind in a file: "door", "stair" ...
const char* edit_key(EditKind kind);

struct Edit {
  EditKind kind;
  int32_t x, y;
  int32_t x1 = 0, y1 = 0;                 // an opening's far corner: it removes x..x1 by y..y1
  float h = 0, d = 0;                     // a stair's height and depth
  double offset[3] = {}, height[3] = {};  // a move's two displacements
  bool operator==(const Edit&) const = default;
};

// The points an edit removes or moves, from its reference point: columns
// x + left .. x + right, rows y + low .. y + high. The one place that says
// how far each edit reaches: its kind's reach, or an opening's own.
struct Reach {
  int32_t left, right, low, high;
};
Reach reach_of(const Edit& edit);
// How many points an edit removes or moves.
uint64_t point_count(const Edit& edit);

struct Texture {
  std::string name;
  std::string path;  // the file, relative to where the program runs
  std::string file;  // as the model names it
  bool tga;          // a ".tga" name (any case): read as TGA, anything else as BMP
  std::string at;    // where the model names the file: "FILE:LINE:COLUMN"
  uint32_t line = 0, column = 0;
};

// Bytes from .. to of a model's text.
struct TextSpan {
  size_t from = 0, to = 0;
};

// Where a placement lies in the text it was read from, so that an edit is
// written into it without reading the text again.
struct PlacementSource {
  size_t begin = 0;  // its "[[placement]]" header, or an inline table's brace
  bool inline_table = false;
  // Where its last value ends, edits written as "[[placement.edits]]"
  // tables not counted: those follow its keys.
  size_t keys_end = 0;
  enum class Edits { NONE, ARRAY, TABLES } edits = Edits::NONE;
  TextSpan brackets;   // an edits array's '[' and ']'
  TextSpan transform;  // its transform array's '[' and ']', when it has one
  // Each step of the transform: its inline table, '{' to just past '}', and
  // the numbers of its array (x, y, z; or angle, x, y, z), each as written.
  struct Step {
    TextSpan table;
    TextSpan numbers[4];
    size_t value;  // where its array begins
  };
  std::vector<Step> steps;
  TextSpan element, bounds, depth, scale;  // the values of those keys, as written (empty when absent)
  // The textures key's value and each of its three strings, when it has one.
  bool has_textures = false;
  TextSpan textures, texture_names[3];
  // Each edit: an entry of the array, or a "[[placement.edits]]" table from
  // its header to where its last value ends.
  std::vector<TextSpan> entries;
  // Where its last line ends: its last key's, or its last edit table's.
  size_t last_byte() const {
    return edits == Edits::TABLES && !entries.empty() && entries.back().to > keys_end ? entries.back().to : keys_end;
  }
};

struct Placement {
  size_t element;               // index into Model::elements
  std::vector<Step> transform;  // empty: drawn in model space, without push and pop
  int32_t minx, miny, maxx, maxy;
  int textures[3] = {-1, -1, -1};  // index into Model::textures; -1 binds nothing
  float depth = 1.0f;
  float scales[6] = {2, 2, 2, 2, 2, 2};  // TSX1, TSY1, TSX2, TSY2, TSX3, TSY3
  std::vector<Edit> edits;
  PlacementSource source;
};

// Whether two placements draw the same, wherever their texts lie.
bool same_placement(const Placement& a, const Placement& b);

// Something a reading found: where ("FILE:LINE:COLUMN", the position of the
// value concerned) and what.
struct Finding {
  std::string at;
  std::string what;
  uint32_t line = 0, column = 0;
  std::string text() const { return at + ": " + what; }
  std::string warning() const { return at + ": warning: " + what; }
};

struct Model {
  // The fixed view and the light, the house's unless the file says otherwise.
  float translate[3] = {0.0f, -2.5f, -32.5f};
  float rotate[4] = {45.0f, 1.0f, 0.0f, 0.0f};
  float scale[3] = {0.5f, 0.5f, 0.5f};
  float light[4] = {-5.0f, 10.0f, 2.5f, 0.1f};
  // Where the view's translate, rotate and scale are written (0: not).
  size_t view_at = 0, rotate_at = 0, scale_at = 0;
  // How long one grid step is in an exported file, in metres.
  double metres_per_step = 1.0;
  // Where the window's storeys lie: storey k's floor at y = storey_base +
  // k * storey_height.
  double storey_base = 1.0, storey_height = 10.0;
  // The same as the file writes them, for the numbers an act works out
  // from them.
  Decimal storey_base_written = whole(1), storey_height_written = whole(10);
  // How far above a storey's plane the window's section cuts, in steps;
  // 0: at about 1.2 m, half a step off the grid's levels.
  double cut_height = 0;
  std::vector<Texture> textures;
  std::vector<std::string> elements;
  std::vector<Placement> placements;
  // The quads a frame cell by cell could draw, and those its meshes could
  // be made from (see MAX_FRAME_QUADS, MAX_MESH_QUADS); where the first
  // passed its limit ("at" empty while it has not): what draws cell by cell
  // refuses the model with it.
  uint64_t frame_quads = 0, mesh_quads = 0;
  Finding cell_by_cell_limit;
  // How its text is written, for what an act writes into it.
  TextStyle style;
};

// Each element's edits, in the order a frame makes them: placement by
// placement, in file order.
using ElementEdits = std::vector<std::vector<const Edit*>>;
ElementEdits edits_by_element(const Model& m);

// What placement i's faces are made from, into key, as bytes: its
// element's edits (edits as edits_by_element gives them), its bounds, depth
// and texture scales. Placements with the same key have the same faces in
// their own space, whatever their elements; where they stand is not in it.
void drawing_key(const Model& m, const ElementEdits& edits, size_t i, std::string& key);

// In the file's order, as an editor lists them.
void sort_by_position(std::vector<Finding>& findings);

// Errors break a rule: the model is refused. Warnings are what loads but is
// almost surely a mistake (an edit that changes nothing, a view that shows
// nothing, a rotation about no axis ...).
struct Findings {
  std::vector<Finding> errors, warnings;
};

// Reads and checks a model's text: every error it finds (after a TOML
// syntax error, that one alone) and, when there is none, every warning.
// True when there is no error. file names the file in messages and is where
// texture paths are taken from.
bool check_model_text(const std::string& text, const std::string& file, Model& model, Findings& found);

// check_model_text for a text made from the one `before` was read from by
// a change inside placement i's table that moved no line (a move, a turn, a
// paint, new bounds, an edit on the table's lines), delta bytes longer:
// only that table is read again, the rest of the model taken from before,
// and the model then checked as a whole, with the same findings a whole
// reading gives. WHOLE when the change must be read whole instead (the
// table now names another element, or is not one table any longer).
enum class Reread { READ, REFUSED, WHOLE };
Reread reread_placement(const std::string& text, const std::string& file, const Model& before, size_t i,
                        ptrdiff_t delta, Model& model, Findings& found);

// The same with only the first error ("FILE:LINE:COLUMN: what is wrong"),
// and the warnings, when asked for, as "FILE:LINE:COLUMN: warning: what".
bool read_model_text(const std::string& text, const std::string& file, Model& model, std::string& error,
                     std::vector<std::string>* warnings = nullptr);
// The same for a file; one that cannot be read is an error at FILE:1:1.
bool read_model_file(const std::string& path, Model& model, std::string& error,
                     std::vector<std::string>* warnings = nullptr);
// Each texture whose file is not where the model says, but is in folder
// (the program's data folder: its own textures), taken from there.
void look_for_textures(Model& m, const std::string& folder);

// Whether a frame of the model may be drawn cell by cell; when not, why,
// with where ("FILE:LINE:COLUMN: the model could draw ...").
bool fits_cell_by_cell(const Model& m, std::string& error);

// Only the bytes of a model file, with read_model_file's errors.
bool read_model_bytes(const std::string& path, std::string& text, std::string& error);

}  // namespace model
