/*
 * Reads a model written in TOML into a Model and collects every broken rule and warning with its
 * file:line:column, instead of stopping at the first one. The helpers throw a Broken. Reader::part
 * catches it so reading goes on with the next key, while a Broken thrown outside any part ends the
 * reading. Once the text reads without errors, check_whole runs checks on the model as a whole:
 * limits on edit points and quads, then warnings about placements, edits, unused textures and a
 * view that shows nothing. reread_placement parses one placement's table alone, splices it into a
 * copy of the earlier model, shifts the byte offsets of the placements after it and runs
 * check_whole again. It answers WHOLE whenever only a full reading can judge the text.
 */
#include "model/model_file.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/paths.h"
#include "model/matrices.h"
#include "modelli/elements/element_record.h"
#include "modelli/platform/platform.h"
#include "text_lines.h"

namespace model {

namespace {

// The lattice every grid index lies on.
constexpr int64_t LOWEST = elements::LATTICE_LOW, HIGHEST = elements::LATTICE_HIGH;

// A broken rule, with the position of the value that breaks it.
struct Broken {
  // Where the offending node or key begins; error() turns it into the file:line:column of the
  // finding.
  toml::source_position at;
  std::string what;
  // Set only by past_limit; read_placements stops at such an error instead of recording one per
  // remaining entry.
  bool limit = false;  // a count past the format's limit: every later entry would say so again
};

// Points the finding at the value itself rather than at the table holding it.
[[noreturn]] void broken(const toml::node& node, std::string what) {
  throw Broken{node.source().begin, std::move(what)};
}
// Used for unknown keys, so the finding points at the key's name rather than its value.
[[noreturn]] void broken(const toml::key& key, std::string what) { throw Broken{key.source().begin, std::move(what)}; }
[[noreturn]] void past_limit(const toml::node& node, std::string what) {
  throw Broken{node.source().begin, std::move(what), true};
}

// Wraps the text in single quotes as given, e.g. door becomes 'door'; used in every message that
// names a key or value.
std::string quoted(std::string_view s) {
  std::string out(1, '\'');
  out.append(s);
  out.push_back('\'');
  return out;
}

// Returns the table or throws "<what> must be a table" at the node.
const toml::table& table_in(const toml::node& node, std::string_view what) {
  const toml::table* t = node.as_table();
  if (t == nullptr) broken(node, std::string(what) + " must be a table");
  return *t;
}

// Refuses any key not in the list.
void only(const toml::table& t, std::initializer_list<std::string_view> keys, std::string_view where) {
  // Each key is searched linearly in the allowed list; the first unknown key throws, so later
  // unknown keys in the same table are not reported in this pass.
  for (const auto& [key, value] : t)
    if (std::find(keys.begin(), keys.end(), key.str()) == keys.end())
      broken(key, "unknown key " + quoted(key.str()) + " in " + std::string(where));
}

// A missing key has no node of its own, so the finding is placed where the table begins.
const toml::node& required(const toml::table& t, std::string_view key, std::string_view where) {
  const toml::node* n = t.get(key);
  if (n == nullptr) broken(t, "missing key " + quoted(key) + " in " + std::string(where));
  return *n;
}

// A non-array and an array of the wrong length get the same message, e.g. "'bounds' must be an
// array of 4 integers".
const toml::array& array_in(const toml::node& node, size_t size, std::string_view what, std::string_view of) {
  const toml::array* a = node.as_array();
  if (a == nullptr || a->size() != size)
    broken(node, quoted(what) + " must be an array of " + std::to_string(size) + " " + std::string(of));
  return *a;
}

// Any finite number, integer or not.
double number(const toml::node& node, std::string_view what) {
  // TOML integers are accepted too and converted to double; an integer beyond 2^53 in magnitude is
  // rounded by the conversion.
  if (const auto* i = node.as_integer()) return static_cast<double>(i->get());
  if (const auto* f = node.as_floating_point()) {
    // TOML allows inf and nan as floats; both are refused here.
    if (!std::isfinite(f->get())) broken(node, quoted(what) + " must be a finite number");
    return f->get();
  }
  broken(node, quoted(what) + " must be a number");
}

// A number the program keeps in single precision.
float single(const toml::node& node, std::string_view what) {
  const double v = number(node, what);
  // The range test runs on the double before narrowing, so 1e39 is refused; a tiny value such as
  // 1e-50 is not refused and rounds toward zero in the cast.
  if (std::fabs(v) > std::numeric_limits<float>::max()) broken(node, quoted(what) + " is too large");
  return static_cast<float>(v);
}

// A grid index: an integer within [low, high].
int32_t grid_index(const toml::node& node, std::string_view what, int64_t low = LOWEST, int64_t high = HIGHEST) {
  // Only TOML integers count: 3.0 is refused even though it is whole.
  const auto* i = node.as_integer();
  if (i == nullptr) broken(node, quoted(what) + " must be an integer grid index");
  // Both bounds are inclusive; callers narrow them when an edit reaches past its reference point.
  if (i->get() < low || i->get() > high)
    broken(node, quoted(what) + " reaches off the lattice: it must lie in " + std::to_string(low) + ".." +
                     std::to_string(high));
  return static_cast<int32_t>(i->get());
}

template <size_t N>
void singles(const toml::node& node, std::string_view what, float (&out)[N]) {
  // The array must hold exactly N entries; each goes through single(), and the first bad one
  // throws with earlier entries already written to out.
  const toml::array& a = array_in(node, N, what, "numbers");
  for (size_t i = 0; i < N; ++i) out[i] = single(a[i], what);
}

std::string_view identifier(const toml::node& node, std::string_view what) {
  const auto* s = node.as_string();
  if (s == nullptr) broken(node, quoted(what) + " must be a string");
  const std::string& v = s->get();
  // Non-empty, at most 64 bytes, starting with a letter or '_', then letters, digits or '_': "_a1"
  // passes, "1a", "" and a 65-character name do not. The unsigned char casts keep negative chars
  // away from the <cctype> calls.
  const bool ok =
      !v.empty() && v.size() <= 64 && (std::isalpha(static_cast<unsigned char>(v[0])) || v[0] == '_') &&
      std::all_of(v.begin(), v.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
  if (!ok) broken(node, quoted(what) + " must be an identifier (letters, digits and _, at most 64)");
  // The view refers to the string held by the parsed TOML node, so it stays valid only while that
  // document lives.
  return v;
}

std::string at(const std::string& file, uint32_t line, uint32_t column) {
  // A line or column of 0 is written as 1, so position {0, 0} reads as "file:1:1".
  return file + ":" + std::to_string(std::max(line, 1u)) + ":" + std::to_string(std::max(column, 1u));
}

}  // namespace

// The offsets {left, right, low, high} of the cells an edit touches around its reference point (x,
// y), as check_edits reads them. An opening's reach comes from its corners: corners (2, 3, 5, 4)
// give {0, 3, 0, 1}.
Reach reach_of(const Edit& edit) {
  switch (edit.kind) {
    case EditKind::OCTAGON: return {-1, 1, -1, 1};
    case EditKind::DOOR: return {0, 1, -5, 0};
    case EditKind::WINDOW: return {0, 1, -5, -3};
    case EditKind::STAIR: return {-2, 2, -1, 0};
    case EditKind::REMOVE:
    case EditKind::MOVE: return {0, 0, 0, 0};
    case EditKind::OPENING: return {0, edit.x1 - edit.x, 0, edit.y1 - edit.y};
  }
  // Reached only for a value outside the enumerators.
  return {0, 0, 0, 0};
}

uint64_t point_count(const Edit& edit) {
  const Reach r = reach_of(edit);
  // Width times height of the reach, both inclusive: an octagon covers 3*3 = 9 points, a door 2*6
  // = 12, a window 2*3 = 6, a stair 5*2 = 10, a remove or move 1. The subtractions are done in
  // int64_t so that an opening spanning the whole lattice cannot overflow.
  return static_cast<uint64_t>(int64_t{r.right} - r.left + 1) * static_cast<uint64_t>(int64_t{r.high} - r.low + 1);
}

namespace {

// One reading of a model: what it found wrong, what it warns of, and where
// each edit was, for the warnings that need the whole file.
struct Reader {
  // The file name that begins every finding's location.
  const std::string& file;
  // The model being filled in.
  Model& m;
  Findings& found;
  // Maps byte offsets in the text to line and column positions and back.
  const Lines& lines;
  // Element name to its index in m.elements; placements that name the same element share that
  // index.
  std::unordered_map<std::string, size_t> element_index;

  // Turns a thrown Broken into an error finding at its position.
  void error(const Broken& b) {
    found.errors.push_back({at(file, b.at.line, b.at.column), b.what, b.at.line, b.at.column});
  }
  void warn(toml::source_position where, std::string what) {
    found.warnings.push_back({at(file, where.line, where.column), std::move(what), where.line, where.column});
  }
  // The same at a byte of the text.
  void warn(size_t offset, std::string what) { warn(lines.position(offset), std::move(what)); }
  // Reads one part; a broken rule is recorded and reading goes on after it.
  template <class F>
  void part(F read) {
    // Only Broken is caught here; a toml::parse_error or any other exception passes on to the
    // caller.
    try {
      read();
    } catch (const Broken& b) {
      error(b);
    }
  }
};

// A rotation about no axis is no rotation at all: GL leaves it out.
void check_axis(Reader& r, size_t at, const float (&v)[4]) {
  // v is angle, x, y, z: a non-zero angle about the axis (0, 0, 0) warns, while a zero angle does
  // not, since it turns nothing anyway.
  if (v[0] != 0 && v[1] == 0 && v[2] == 0 && v[3] == 0)
    r.warn(at, "'rotate' has no axis (0, 0, 0): the rotation is left out");
}

void read_view(Reader& r, const toml::table& view) {
  Model& m = r.m;
  // An unknown key is recorded, but the known keys below are still read.
  r.part([&] { only(view, {"translate", "rotate", "scale"}, "[view]"); });
  if (const toml::node* n = view.get("translate"))
    r.part([&] {
      singles(*n, "translate", m.translate);
      // The value's offset is kept so that later view warnings (check_view) can point at it.
      m.view_at = r.lines.offset(n->source().begin);
    });
  if (const toml::node* n = view.get("rotate"))
    r.part([&] {
      singles(*n, "rotate", m.rotate);
      m.rotate_at = r.lines.offset(n->source().begin);
    });
  if (const toml::node* n = view.get("scale"))
    r.part([&] {
      singles(*n, "scale", m.scale);
      m.scale_at = r.lines.offset(n->source().begin);
    });
}

void read_textures(Reader& r, const toml::node& node, const std::string& folder) {
  Model& m = r.m;
  const toml::array* list = node.as_array();
  // A [texture] written as a single table, or a list holding anything but tables, is refused as a
  // whole.
  if (list == nullptr || !list->is_array_of_tables())
    broken(node, "'texture' must be an array of tables ([[texture]])");
  for (const toml::node& entry : *list) {
    // Checked before the entry is read, so the entry after the limit-th throws. The throw is
    // outside part, so it leaves the loop and is caught by read_document's part.
    if (m.textures.size() == MAX_TEXTURES) past_limit(entry, "more than " + std::to_string(MAX_TEXTURES) + " textures");
    r.part([&] {
      const toml::table& t = table_in(entry, "a texture");
      only(t, {"name", "file"}, "[[texture]]");
      const toml::node& name_node = required(t, "name", "[[texture]]");
      const std::string_view name = identifier(name_node, "name");
      // Each name is compared with those declared before it, so the finding lands on the second
      // declaration.
      for (const Texture& other : m.textures)
        if (other.name == name) broken(name_node, "texture " + quoted(name) + " is declared twice");
      const toml::node& file_node = required(t, "file", "[[texture]]");
      const auto* file = file_node.as_string();
      // A NUL would cut the name short when it is passed on as a C string to file calls such as
      // access().
      if (file == nullptr || file->get().empty() || file->get().find('\0') != std::string::npos)
        broken(file_node, "'file' must be a file name");
      const std::string& f = file->get();
      // Case-insensitive suffix test: "wall.TGA" counts as TGA, while "a.tg" is too short to
      // match.
      const bool tga = f.size() >= 4 && strcasecmp(f.c_str() + f.size() - 4, ".tga") == 0;
      const toml::source_position p = file_node.source().begin;
      // An absolute name is kept as the path and a relative one is joined to the model's folder;
      // the name as written is kept too, for look_for_textures. The position is kept for the
      // unused-texture warning.
      m.textures.push_back(
          {std::string(name), f[0] == '/' ? f : folder + f, f, tga, at(r.file, p.line, p.column), p.line, p.column});
    });
  }
}

// "" means the placement takes no texture (-1); any other name must already be in m.textures.
// read_document reads textures before placements, so the order of the two in the text does not
// matter.
int texture_index(Reader& r, const toml::node& node) {
  const auto* s = node.as_string();
  if (s == nullptr) broken(node, "a texture of 'textures' must be a texture name or \"\"");
  if (s->get().empty()) return -1;
  for (size_t i = 0; i < r.m.textures.size(); ++i)
    if (r.m.textures[i].name == s->get()) return static_cast<int>(i);
  broken(node, "texture " + quoted(s->get()) + " is not declared");
}

// Steps are appended in written order. {translate = [1, 2, 3]} becomes {false, 0, 1, 2, 3} and
// {rotate = [90, 0, 1, 0]} becomes {true, 90, 0, 1, 0}. A bad step throws with the earlier steps
// already appended.
void read_transform(const toml::node& node, Placement& p) {
  const toml::array* steps = node.as_array();
  if (steps == nullptr) broken(node, "'transform' must be an array of steps");
  for (const toml::node& entry : *steps) {
    const toml::table& step = table_in(entry, "a step of 'transform'");
    only(step, {"translate", "rotate"}, "a transform step");
    // After only(), just translate and rotate can remain, so a size of 1 means exactly one of
    // them; an empty step is refused here too.
    if (step.size() != 1) broken(entry, "a transform step needs exactly one of 'translate' and 'rotate'");
    if (const toml::node* n = step.get("translate")) {
      float v[3];
      singles(*n, "translate", v);
      p.transform.push_back({false, 0, v[0], v[1], v[2]});
    } else {
      float v[4];
      // Not null: the step holds exactly one key and it is not translate.
      singles(*step.get("rotate"), "rotate", v);
      p.transform.push_back({true, v[0], v[1], v[2], v[3]});
    }
  }
}

// The reference point of an edit of e's kind, whose reach must lie on the lattice.
void point(const toml::node& node, std::string_view what, Edit& e) {
  // reach_of reads e.kind, so the caller sets the kind first. The allowed range shrinks by the
  // reach, so every touched point stays on the lattice: an octagon's reach of {-1, 1, -1, 1}
  // limits x to LOWEST+1..HIGHEST-1.
  const toml::array& a = array_in(node, 2, what, "integers");
  const Reach reach = reach_of(e);
  e.x = grid_index(a[0], what, LOWEST - reach.left, HIGHEST - reach.right);
  e.y = grid_index(a[1], what, LOWEST - reach.low, HIGHEST - reach.high);
}

// An opening's two corners, on the lattice, the first the lower in both.
void corners(const toml::node& node, Edit& e) {
  // Each corner only has to lie on the lattice; the reach is then taken from the corners
  // themselves.
  const toml::array& a = array_in(node, 4, "opening", "integers: X0, Y0, X1, Y1");
  e.x = grid_index(a[0], "opening"), e.y = grid_index(a[1], "opening");
  e.x1 = grid_index(a[2], "opening"), e.y1 = grid_index(a[3], "opening");
  // Equal corners are allowed and make a one-point opening.
  if (e.x1 < e.x)
    broken(a[2], "'opening' ends at column " + std::to_string(e.x1) + ", before it starts (" + std::to_string(e.x) +
                     "): X0 <= X1");
  if (e.y1 < e.y)
    broken(a[3], "'opening' ends at row " + std::to_string(e.y1) + ", before it starts (" + std::to_string(e.y) +
                     "): Y0 <= Y1");
}

Edit read_edit(const toml::node& node) {
  const toml::table& t = table_in(node, "an edit");
  only(t, {"octagon", "door", "window", "stair", "remove", "opening", "move", "offset", "height"}, "an edit");
  Edit e{};
  int operations = 0;
  // Each key other than offset and height adds 1 (the bool converts to 0 or 1), so this counts the
  // operations written.
  for (const auto& [key, value] : t) operations += key.str() != "offset" && key.str() != "height";
  if (operations != 1)
    broken(node, "an edit needs exactly one of octagon, door, window, stair, remove, opening and move");
  // offset or height without move is refused here; a move missing either is caught by required()
  // further down.
  if (!t.contains("move") && (t.contains("offset") || t.contains("height")))
    broken(node, "'offset' and 'height' go with 'move' only");
  // These four kinds are read the same way, as one reference point; the kind is set before point()
  // because the allowed range depends on it.
  for (const EditKind kind : {EditKind::OCTAGON, EditKind::DOOR, EditKind::WINDOW, EditKind::REMOVE}) {
    if (const toml::node* n = t.get(edit_key(kind))) {
      e.kind = kind;
      point(*n, edit_key(kind), e);
      return e;
    }
  }
  if (const toml::node* n = t.get("opening")) {
    e.kind = EditKind::OPENING;
    corners(*n, e);
    return e;
  }
  if (const toml::node* n = t.get("stair")) {
    e.kind = EditKind::STAIR;
    const toml::array& a = array_in(*n, 4, "stair", "values: X, Y, H, D");
    // With the kind set to STAIR the reach is {-2, 2, -1, 0}, so x is limited to
    // LOWEST+2..HIGHEST-2 and y to LOWEST+1..HIGHEST.
    const Reach reach = reach_of(e);
    e.x = grid_index(a[0], "stair", LOWEST - reach.left, HIGHEST - reach.right);
    e.y = grid_index(a[1], "stair", LOWEST - reach.low, HIGHEST - reach.high);
    e.h = single(a[2], "stair");
    e.d = single(a[3], "stair");
    return e;
  }
  // Exactly one operation key is present and none of the others matched, so it is move.
  e.kind = EditKind::MOVE;
  point(*t.get("move"), "move", e);
  // The arrays decay to float pointers into e, so writing through out fills e.offset and e.height
  // themselves. Both keys are required for a move.
  for (auto [key, out] : {std::pair{"offset", e.offset}, std::pair{"height", e.height}}) {
    const toml::array& a = array_in(required(t, key, "a move"), 3, key, "numbers");
    for (size_t i = 0; i < 3; ++i) out[i] = single(a[i], key);
  }
  return e;
}

// Strict order by line, then column.
bool before(const toml::source_position& a, const toml::source_position& b) {
  return a.line < b.line || (a.line == b.line && a.column < b.column);
}

// Where the last of a table's values ends. An array of tables written as
// tables of their own ("[[placement.edits]]") is no value of the table's
// lines: its source ends at its last header, inside the tables.
size_t last_value_end(const Lines& lines, const toml::table& t) {
  toml::source_position last{0, 0};
  for (const auto& [key, value] : t) {
    const toml::array* array = value.as_array();
    // Only header-style arrays of tables are skipped; an inline array of tables is an ordinary
    // value on the table's lines and counts.
    if (array != nullptr && !array->empty() && array->is_array_of_tables() && !(*array)[0].as_table()->is_inline())
      continue;
    if (before(last, value.source().end)) last = value.source().end;
  }
  return lines.offset(last);
}

// Records the byte spans of a placement's parts in the text, so that warnings can point at them
// and shift() can move them after the text changes. A span stays default when its key is absent.
PlacementSource source_of(const Lines& lines, const toml::table& t) {
  PlacementSource s;
  s.begin = lines.offset(t.source().begin);
  s.inline_table = t.is_inline();
  s.keys_end = last_value_end(lines, t);
  const auto span = [&](const toml::node& n) -> TextSpan {
    return {lines.offset(n.source().begin), lines.offset(n.source().end)};
  };
  if (const toml::node* element = t.get("element")) s.element = span(*element);
  if (const toml::node* bounds = t.get("bounds")) s.bounds = span(*bounds);
  if (const toml::node* depth = t.get("depth")) s.depth = span(*depth);
  if (const toml::node* scale = t.get("scale")) s.scale = span(*scale);
  // Spans are recorded only for an array of exactly three names; otherwise has_textures stays
  // false.
  if (const toml::array* names = t.get("textures") != nullptr ? t.get("textures")->as_array() : nullptr;
      names != nullptr && names->size() == 3) {
    s.has_textures = true;
    s.textures = span(*names);
    for (size_t i = 0; i < 3; ++i) s.texture_names[i] = span((*names)[i]);
  }
  if (const toml::array* transform = t.get("transform") != nullptr ? t.get("transform")->as_array() : nullptr) {
    // The span ends one byte before the end the parser reports.
    s.transform = {lines.offset(transform->source().begin), lines.offset(transform->source().end) - 1};
    for (const toml::node& step : *transform) {
      PlacementSource::Step written{span(step), {}, 0};
      const toml::table* table = step.as_table();
      // A value is recorded only for a step that is a table of exactly one key; up to four of its
      // numbers get spans.
      const toml::node* value = table == nullptr || table->size() != 1 ? nullptr : &table->cbegin()->second;
      if (value != nullptr) written.value = lines.offset(value->source().begin);
      if (const toml::array* numbers = value != nullptr ? value->as_array() : nullptr)
        for (size_t i = 0; i < numbers->size() && i < 4; ++i) written.numbers[i] = span((*numbers)[i]);
      s.steps.push_back(written);
    }
  }
  const toml::array* edits = t.get("edits") != nullptr ? t.get("edits")->as_array() : nullptr;
  if (edits == nullptr) return s;
  // The first entry decides the style: a header-style [[placement.edits]] table means TABLES,
  // anything else ARRAY.
  const bool tables = !edits->empty() && (*edits)[0].is_table() && !(*edits)[0].as_table()->is_inline();
  s.edits = tables ? PlacementSource::Edits::TABLES : PlacementSource::Edits::ARRAY;
  s.brackets = {lines.offset(edits->source().begin), lines.offset(edits->source().end) - 1};
  for (const toml::node& e : *edits)
    if (tables && e.is_table())
      s.entries.push_back({lines.offset(e.source().begin), last_value_end(lines, *e.as_table())});
    else
      s.entries.push_back({lines.offset(e.source().begin), lines.offset(e.source().end)});
  return s;
}
// edits is the running edit count over every placement read so far, so MAX_EDITS caps the model as
// a whole.
void read_placement(Reader& r, const toml::node& entry, size_t& edits) {
  Model& m = r.m;
  const toml::table& t = table_in(entry, "a placement");
  only(t, {"element", "transform", "bounds", "textures", "depth", "scale", "edits"}, "[[placement]]");
  Placement p{};
  // The spans are taken from the text before any value is checked.
  p.source = source_of(r.lines, t);
  const toml::node& element = required(t, "element", "[[placement]]");
  const std::string_view name = identifier(element, "element");
  const auto known = r.element_index.find(std::string(name));
  // Every element has a placement: the placements' limit is the elements'.
  if (known == r.element_index.end()) {
    // A new name is appended, so its index is the element count before the append.
    r.element_index.emplace(name, m.elements.size());
    m.elements.emplace_back(name);
  }
  // Right after the append, the new element is the last one.
  p.element = known == r.element_index.end() ? m.elements.size() - 1 : known->second;
  // Each key on its own: a broken one hides none of the others' errors.
  if (const toml::node* n = t.get("transform")) r.part([&] { read_transform(*n, p); });
  // Inverted bounds (min above max) pass here; check_placements warns about them later.
  r.part([&] {
    const toml::node& bounds_node = required(t, "bounds", "[[placement]]");
    const toml::array& bounds = array_in(bounds_node, 4, "bounds", "integers");
    p.minx = grid_index(bounds[0], "bounds");
    p.miny = grid_index(bounds[1], "bounds");
    p.maxx = grid_index(bounds[2], "bounds");
    p.maxy = grid_index(bounds[3], "bounds");
  });
  if (const toml::node* n = t.get("textures"))
    r.part([&] {
      const toml::array& names = array_in(*n, 3, "textures", "texture names");
      for (size_t i = 0; i < 3; ++i) p.textures[i] = texture_index(r, names[i]);
    });
  if (const toml::node* n = t.get("depth")) r.part([&] { p.depth = single(*n, "depth"); });
  if (const toml::node* n = t.get("scale")) r.part([&] { singles(*n, "scale", p.scales); });
  if (const toml::node* n = t.get("edits")) {
    const toml::array* list_of_edits = n->as_array();
    // This throw is outside any part: it leaves read_placement, the placement is not kept, and
    // read_placements records it.
    if (list_of_edits == nullptr) broken(*n, "'edits' must be an array of edits");
    for (const toml::node& edit : *list_of_edits) {
      // The count goes up even for an edit that turns out broken. Passing the limit throws a limit
      // error, and read_placements then stops reading.
      if (++edits > MAX_EDITS) past_limit(edit, "more than " + std::to_string(MAX_EDITS) + " edits");
      // A broken edit is recorded, and the edits after it are still read.
      r.part([&] { p.edits.push_back(read_edit(edit)); });
    }
  }
  // Kept even when some of its parts recorded errors; any error makes check_model_text discard the
  // whole model.
  m.placements.push_back(std::move(p));
}

void read_placements(Reader& r, const toml::node& node) {
  const toml::array* list = node.as_array();
  if (list == nullptr || !list->is_array_of_tables())
    broken(node, "'placement' must be an array of tables ([[placement]])");
  size_t edits = 0;
  for (const toml::node& entry : *list) {
    // Outside the try: the limit error leaves the loop and is caught by read_document's part.
    if (r.m.placements.size() == MAX_PLACEMENTS)
      past_limit(entry, "more than " + std::to_string(MAX_PLACEMENTS) + " placements");
    bool stop = false;
    try {
      read_placement(r, entry, edits);
    } catch (const Broken& b) {
      r.error(b);
      // Past a limit, every entry that follows would say so again.
      stop = b.limit;
    }
    if (stop) return;
  }
}

// What each placement alone says: bounds that draw nothing, a rotation
// about no axis.
void check_placements(Reader& r) {
  for (const Placement& p : r.m.placements) {
    // When both pairs are inverted, the message names MINX.
    if (p.minx > p.maxx || p.miny > p.maxy)
      r.warn(p.source.bounds.from, std::string("'bounds' are inverted (") +
                                       (p.minx > p.maxx ? "MINX above MAXX" : "MINY above MAXY") +
                                       "): nothing of this placement is drawn");
    // Bounded by both sizes, so the index is valid in the transform and in the recorded steps
    // alike.
    for (size_t k = 0; k < p.transform.size() && k < p.source.steps.size(); ++k)
      if (p.transform[k].rotate) {
        const Step& step = p.transform[k];
        // The warning points at the step's value, using the offset source_of recorded.
        check_axis(r, p.source.steps[k].value, {step.angle, step.x, step.y, step.z});
      }
  }
}

// Cells of both surfaces and the side faces between all their points: what
// a placement could draw at most, however it is edited, counted for a frame
// cell by cell and, when no placement before it has the same drawing (see
// drawing_key), for the meshes a merged frame is made from. Only the
// meshes' limit refuses the model here; a frame cell by cell is refused by
// what draws one (fits_cell_by_cell).
void count_quads(Reader& r) {
  Model& m = r.m;
  std::unordered_set<std::string> meshes;
  const ElementEdits edits = edits_by_element(m);
  std::string key;
  const Placement* past = nullptr;
  for (size_t n = 0; n < m.placements.size(); ++n) {
    const Placement& p = m.placements[n];
    // Inverted or flat bounds count as zero width or height, so they add no quads.
    const uint64_t w = p.maxx > p.minx ? static_cast<uint64_t>(p.maxx - p.minx) : 0;
    const uint64_t h = p.maxy > p.miny ? static_cast<uint64_t>(p.maxy - p.miny) : 0;
    // Two surfaces of w*h cells each, plus the side faces along both axes. With w = 2 and h = 3:
    // 12 + 2*4 + 3*3 = 29 quads.
    const uint64_t quads = 2 * w * h + w * (h + 1) + (w + 1) * h;
    m.frame_quads += quads;
    // Remembers the first placement to push the frame total past the limit; counting goes on, so
    // the reported total covers every placement.
    if (m.frame_quads > MAX_FRAME_QUADS && past == nullptr) past = &p;
    drawing_key(m, edits, n, key);
    // A placement whose drawing key was already seen shares that mesh and adds nothing to the mesh
    // total.
    if (!meshes.insert(key).second) continue;
    m.mesh_quads += quads;
    // Passing the mesh limit is an error, reported at the first placement that passes it, and
    // counting stops there.
    if (m.mesh_quads > MAX_MESH_QUADS) {
      r.error({r.lines.position(p.source.bounds.from), "the model's meshes could hold " + std::to_string(m.mesh_quads) +
                                                           " quads with this placement, more than " +
                                                           std::to_string(MAX_MESH_QUADS)});
      return;
    }
  }
  if (past == nullptr) return;
  const toml::source_position where = r.lines.position(past->source.bounds.from);
  // Kept in the model so that fits_cell_by_cell can refuse the model later; reading itself only
  // warns.
  m.cell_by_cell_limit = {at(r.file, where.line, where.column),
                          "the model could draw " + std::to_string(m.frame_quads) +
                              " quads a frame cell by cell, more than " + std::to_string(MAX_FRAME_QUADS),
                          where.line, where.column};
  r.warn(where, m.cell_by_cell_limit.what + ": --exact refuses it");
}

// A frame cell by cell makes every edit again: their points are bounded in
// all, at the edit that passes the limit.
void count_edit_points(Reader& r) {
  // A running total over all placements in order. The error is reported at the edit that passes
  // the limit, or at its placement's start when no span was recorded for that edit.
  uint64_t points = 0;
  for (const Placement& p : r.m.placements)
    for (size_t k = 0; k < p.edits.size(); ++k) {
      points += point_count(p.edits[k]);
      if (points <= MAX_EDIT_POINTS) continue;
      r.error({r.lines.position(k < p.source.entries.size() ? p.source.entries[k].from : p.source.begin),
               "the model's edits would remove or move " + std::to_string(points) +
                   " points with this one, more than " + std::to_string(MAX_EDIT_POINTS)});
      return;
    }
}

// An edit whose points all lie outside every placement of its element
// changes nothing that is drawn.
void check_edits(Reader& r) {
  const Model& m = r.m;
  // Placements grouped by element: an edit counts as inside if it overlaps any placement of its
  // element, not only its owner's.
  std::vector<std::vector<const Placement*>> placed(m.elements.size());
  for (const Placement& p : m.placements) placed[p.element].push_back(&p);
  for (const Placement& owner : m.placements)
    for (size_t k = 0; k < owner.edits.size(); ++k) {
      const Edit& e = owner.edits[k];
      const Reach reach = reach_of(e);
      bool inside = false;
      // The reach's rectangle is tested for overlap with the bounds. A door at (4, 10) covers x
      // 4..5 and y 5..10, so it lies outside a placement whose x runs 0..3.
      for (const Placement* p : placed[owner.element])
        inside = inside || (e.x + reach.right >= p->minx && e.x + reach.left <= p->maxx &&
                            e.y + reach.high >= p->miny && e.y + reach.low <= p->maxy);
      // The warning needs the edit's position, so an edit without a recorded span gets none.
      if (!inside && k < owner.source.entries.size())
        r.warn(owner.source.entries[k].from, quoted(edit_key(e.kind)) + " at (" + std::to_string(e.x) + ", " +
                                                 std::to_string(e.y) +
                                                 ") lies outside the bounds of every placement of " +
                                                 quoted(m.elements[owner.element]) + ": it changes nothing");
    }
}

// The first three are what walls and floors drawn in the window take:
// declared for them, they are in use.
void check_unused_textures(Reader& r) {
  // Textures 0 to 2 are never reported, used or not.
  std::vector<bool> used(r.m.textures.size(), false);
  for (const Placement& p : r.m.placements)
    for (const int t : p.textures)
      if (t >= 0) used[static_cast<size_t>(t)] = true;
  for (size_t i = 3; i < used.size(); ++i)
    if (!used[i]) {
      const Texture& t = r.m.textures[i];
      r.found.warnings.push_back({t.at, "texture " + quoted(t.name) + " is never used", t.line, t.column});
    }
}

// The frame's picture, in the window and the snapshots alike.
constexpr double ASPECT = 800.0 / 600.0;

// How many of the view's scale factors are zero: with two, everything is
// flattened onto a line or a point.
int zero_scales(const Model& m) { return (m.scale[0] == 0) + (m.scale[1] == 0) + (m.scale[2] == 0); }

// Whether the camera at rest sees none of the model: every corner of every
// placement's slab lies beyond one and the same side of the picture (past
// the far plane, behind the camera, or off to one side), or the view's
// scale flattens the model to nothing.
void check_view(Reader& r) {
  const Model& m = r.m;
  if (m.placements.empty()) return;
  // Two or three zero scales: the model collapses to a line or a point.
  if (zero_scales(m) >= 2) {
    r.warn(m.scale_at, "the view's scale flattens the whole model onto a line or a point: nothing is drawn");
    return;
  }
  if (zero_scales(m) == 1) {
    // Flattened into a plane: nothing shows when the eye lies in it.
    Matrix turn = identity();
    rotate(turn, m.rotate[0], m.rotate[1], m.rotate[2], m.rotate[3]);
    // The one axis whose scale is zero.
    const int flat = m.scale[0] == 0 ? 0 : m.scale[1] == 0 ? 1 : 2;
    double across = 0;
    // Sums the rotation's entries flat*4 through flat*4+2 times the translation; a sum below 1e-9
    // in magnitude is taken to mean the eye lies in the flattened plane.
    for (int k = 0; k < 3; ++k) across += turn.m[flat * 4 + k] * m.translate[k];
    if (std::abs(across) < 1e-9) {
      r.warn(m.scale_at,
             "the view's scale flattens the whole model into a plane the camera at rest sees edge-on: "
             "nothing is drawn");
      return;
    }
  }
  // Camera{} is the camera at rest.
  const Matrix view = view_matrix(m, Camera{});
  // 1/tan(22.5 degrees), about 2.414: a vertical field of view of 45 degrees.
  const double focal = 1 / std::tan(22.5 * M_PI / 180);
  double nearest = std::numeric_limits<double>::infinity(), farthest = -nearest;
  // Per side of the picture (left, right, bottom, top): whether every corner lies beyond it.
  bool beyond[4] = {true, true, true, true};
  for (const Placement& p : m.placements) {
    const Matrix to_eye = multiply(view, placement_matrix(p));
    // An element's point (i, j) stands at (i, height, j).
    for (const int32_t i : {p.minx, p.maxx})
      for (const float h : {0.0f, p.depth})
        for (const int32_t j : {p.miny, p.maxy}) {
          double e[3];
          apply(to_eye, {static_cast<double>(i), h, static_cast<double>(j)}, 1, e);
          // d is the depth in front of the eye, which looks down -z; x and y are scaled so that a
          // point lies inside the picture when |x| <= d and |y| <= d. For e = (3, 0, -2): d = 2
          // and x is about 5.43, so the point lies beyond the right side.
          const double d = -e[2], x = focal / ASPECT * e[0], y = focal * e[1];
          nearest = std::min(nearest, d);
          farthest = std::max(farthest, d);
          const bool outside[4] = {(x < -d), (x > d), (y < -d), (y > d)};
          // A side stays true only while every corner so far lies beyond it.
          for (int side = 0; side < 4; ++side) beyond[side] = beyond[side] && outside[side];
        }
  }
  // One warning at most, chosen in this order: beyond the far plane, behind the camera, then left,
  // right, below and above.
  if (nearest > FAR_PLANE)
    r.warn(m.view_at, "the whole model lies beyond the far plane of the camera at rest (its nearest point is " +
                          std::to_string(static_cast<int>(nearest)) + " away, the picture reaches " +
                          std::to_string(static_cast<int>(FAR_PLANE)) + "): nothing is drawn");
  else if (farthest < NEAR_PLANE)
    r.warn(m.view_at, "the whole model lies behind the camera at rest: nothing is drawn");
  else if (beyond[0] || beyond[1] || beyond[2] || beyond[3])
    r.warn(m.view_at, std::string("the whole model lies ") +
                          (beyond[0]   ? "left of"
                           : beyond[1] ? "right of"
                           : beyond[2] ? "below"
                                       : "above") +
                          " the picture of the camera at rest: nothing is drawn");
}

// What is checked of the model as a whole once every part of it is read:
// the same after a whole text is read and after one placement is read
// again.
void check_whole(Reader& r) {
  // Edit points are counted first; quads only if no error has been recorded yet. After any error
  // no warning is checked, since the model will be discarded.
  count_edit_points(r);
  if (r.found.errors.empty()) count_quads(r);
  if (!r.found.errors.empty()) return;
  check_axis(r, r.m.rotate_at, r.m.rotate);
  check_placements(r);
  check_edits(r);
  check_unused_textures(r);
  check_view(r);
}

// A number as its text writes it; one written with an exponent, as the
// shortest decimal of its value.
Decimal written_decimal(const Reader& r, const toml::node& n, double value) {
  // Tries the number's text as written first, then the parsed value, and as a last resort the
  // value truncated to an integer.
  const size_t from = r.lines.offset(n.source().begin), to = r.lines.offset(n.source().end);
  Decimal d;
  if (decimal_of(std::string_view(r.lines.text).substr(from, to - from), d) || decimal_of(value, d)) return d;
  return whole(static_cast<int64_t>(value));
}

void read_document(Reader& r, const toml::table& doc) {
  // The format check below is outside any part: a missing or wrong format leaves read_document at
  // once, and check_model_text records it, so no other key is read.
  r.part([&] {
    only(doc,
         {"format", "metres_per_step", "storey_base", "storey_height", "cut_height", "view", "light", "texture",
          "placement"},
         "the model");
  });
  const toml::node& format = required(doc, "format", "the model");
  const auto* version = format.as_integer();
  if (version == nullptr || version->get() != FORMAT)
    broken(format, "'format' must be " + std::to_string(FORMAT) + ", the version this program reads");
  if (const toml::node* n = doc.get("metres_per_step"))
    r.part([&] {
      const double metres = number(*n, "metres_per_step");
      // 0 is refused and 1000 accepted.
      if (!(metres > 0 && metres <= 1000)) broken(*n, "'metres_per_step' must be above 0 and at most 1000");
      r.m.metres_per_step = metres;
    });
  if (const toml::node* n = doc.get("storey_base"))
    r.part([&] {
      const double base = number(*n, "storey_base");
      // Bounds inclusive: -10000 and 10000 are both accepted.
      if (!(std::fabs(base) <= 10000)) broken(*n, "'storey_base' must lie between -10000 and 10000");
      r.m.storey_base = base;
      r.m.storey_base_written = written_decimal(r, *n, base);
    });
  if (const toml::node* n = doc.get("storey_height"))
    r.part([&] {
      const double height = number(*n, "storey_height");
      // Whole values only: 3 and 3.0 are accepted, 3.5 and 0 are refused.
      if (!(height >= 1 && height <= 250 && std::floor(height) == height))
        broken(*n, "'storey_height' must be a whole number of steps from 1 to 250");
      r.m.storey_height = height;
      r.m.storey_height_written = written_decimal(r, *n, height);
    });
  if (const toml::node* n = doc.get("cut_height"))
    r.part([&] {
      const double height = number(*n, "cut_height");
      if (!(height > 0 && height <= 250)) broken(*n, "'cut_height' must be above 0 and at most 250 steps");
      r.m.cut_height = height;
    });
  if (const toml::node* n = doc.get("view")) r.part([&] { read_view(r, table_in(*n, "[view]")); });
  if (const toml::node* n = doc.get("light"))
    r.part([&] {
      const toml::table& light = table_in(*n, "[light]");
      only(light, {"position"}, "[light]");
      // The position is optional, so an empty [light] table passes.
      if (const toml::node* position = light.get("position")) singles(*position, "position", r.m.light);
    });
  // Textures are read before placements so that placements can look up texture names wherever each
  // appears in the text.
  if (const toml::node* n = doc.get("texture")) r.part([&] { read_textures(r, *n, io::beside(r.file)); });
  if (const toml::node* n = doc.get("placement")) r.part([&] { read_placements(r, *n); });
  // The whole-model checks run only on a text that read without errors.
  if (!r.found.errors.empty()) return;
  check_whole(r);
}

}  // namespace

// For each relative texture whose path does not exist, tries folder/file and takes it if that
// exists; otherwise the path stays as it was. An empty folder changes nothing.
void look_for_textures(Model& m, const std::string& folder) {
  if (folder.empty()) return;
  for (Texture& t : m.textures) {
    if (t.file.empty() || t.file[0] == '/' || access(t.path.c_str(), F_OK) == 0) continue;
    const std::string there = folder + "/" + t.file;
    if (access(there.c_str(), F_OK) == 0) t.path = there;
  }
}

// Pointers into m's placements' edit vectors: they stay valid only while those vectors are left
// unchanged.
ElementEdits edits_by_element(const Model& m) {
  ElementEdits edits(m.elements.size());
  for (const Placement& p : m.placements)
    for (const Edit& e : p.edits) edits[p.element].push_back(&e);
  return edits;
}

// Writes the raw bytes of the placement's bounds, depth and scales, and of every edit of its
// element (from any placement), into key. Placements with equal keys produce the same drawing,
// which count_quads uses to count each mesh once.
void drawing_key(const Model& m, const ElementEdits& edits, size_t i, std::string& key) {
  const auto append = [&](const auto& value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
  const Placement& p = m.placements[i];
  // Cleared first, so callers can reuse one buffer across placements.
  key.clear();
  for (const int32_t v : {p.minx, p.miny, p.maxx, p.maxy}) append(v);
  append(p.depth);
  append(p.scales);
  for (const Edit* e : edits[p.element]) {
    append(e->kind), append(e->x), append(e->y), append(e->x1), append(e->y1), append(e->h), append(e->d);
    append(e->offset), append(e->height);
  }
}

// Compares every read field except the source spans: three textures and six scales.
bool same_placement(const Placement& a, const Placement& b) {
  return a.element == b.element && a.transform == b.transform && a.minx == b.minx && a.miny == b.miny &&
         a.maxx == b.maxx && a.maxy == b.maxy && std::equal(a.textures, a.textures + 3, b.textures) &&
         a.depth == b.depth && std::equal(a.scales, a.scales + 6, b.scales) && a.edits == b.edits;
}

// The same keys read_edit accepts.
const char* edit_key(EditKind kind) {
  switch (kind) {
    case EditKind::OCTAGON: return "octagon";
    case EditKind::DOOR: return "door";
    case EditKind::WINDOW: return "window";
    case EditKind::STAIR: return "stair";
    case EditKind::REMOVE: return "remove";
    case EditKind::MOVE: return "move";
    case EditKind::OPENING: return "opening";
  }
  return "";
}

void sort_by_position(std::vector<Finding>& findings) {
  // Stable, so findings at the same position keep the order they were found in.
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
}

// Resets model and found, parses the text and reads it. On any error the model is reset and false
// is returned; warnings are kept either way.
bool check_model_text(const std::string& text, const std::string& file, Model& model, Findings& found) {
  model = Model();
  found = Findings();
  const Lines lines(text);
  Reader r{file, model, found, lines, {}};
  try {
    // toml::parse reports broken TOML syntax by throwing toml::parse_error, caught below.
    const toml::table doc = toml::parse(text, file);
    read_document(r, doc);
  } catch (const toml::parse_error& e) {
    found.errors.push_back({at(file, e.source().begin.line, e.source().begin.column), std::string(e.description())});
  } catch (const Broken& b) {
    r.error(b);
  }
  sort_by_position(found.errors);
  sort_by_position(found.warnings);
  if (found.errors.empty()) {
    // The text style is worked out only for a model that read cleanly.
    model.style = text_style(text, model);
    return true;
  }
  model = Model();
  return false;
}

namespace {

// Places in a placement's text moved by `by` bytes; absent ones (0) stay.
void shift(size_t& at, ptrdiff_t by) {
  // Absent places are 0 and stay 0; the others move by the signed amount.
  if (at != 0) at = static_cast<size_t>(static_cast<ptrdiff_t>(at) + by);
}
void shift(TextSpan& span, ptrdiff_t by) {
  // A span whose end is 0 is absent and is left alone.
  if (span.to == 0) return;
  shift(span.from, by);
  shift(span.to, by);
}
void shift(PlacementSource& s, ptrdiff_t by) {
  shift(s.begin, by);
  shift(s.keys_end, by);
  for (TextSpan* span : {&s.brackets, &s.transform, &s.element, &s.bounds, &s.depth, &s.scale, &s.textures,
                         &s.texture_names[0], &s.texture_names[1], &s.texture_names[2]})
    shift(*span, by);
  for (PlacementSource::Step& step : s.steps) {
    shift(step.table, by);
    for (TextSpan& number : step.numbers) shift(number, by);
    shift(step.value, by);
  }
  for (TextSpan& entry : s.entries) shift(entry, by);
}

}  // namespace

// Reads placement i again from the edited text, where delta is the change in the text's length
// inside that placement. READ returns a model with the new placement spliced in, REFUSED gives the
// errors, and WHOLE asks for a full reading.
Reread reread_placement(const std::string& text, const std::string& file, const Model& before, size_t i,
                        ptrdiff_t delta, Model& model, Findings& found) {
  model = Model();
  found = Findings();
  const Placement& old = before.placements[i];
  // An inline placement is not reread alone.
  if (old.source.inline_table) return Reread::WHOLE;
  // The placement's old last byte, moved by the change in length.
  const size_t begin = old.source.begin,
               end = static_cast<size_t>(static_cast<ptrdiff_t>(old.source.last_byte()) + delta);
  const Lines lines(text);
  // An end past the text or before the start means the table no longer fits where it was.
  if (end > text.size() || end < begin) return Reread::WHOLE;
  // The table alone, on the lines and in the columns it has in the text.
  const size_t line_start = lines.line_start(begin);
  std::string alone(lines.position(begin).line - 1, '\n');
  alone.append(text, line_start, end - line_start);
  Model scratch;
  // Copies of the textures and elements, so names resolve and element indices match the earlier
  // model.
  scratch.textures = before.textures;
  scratch.elements = before.elements;
  Reader r{file, scratch, found, lines, {}};
  for (size_t e = 0; e < before.elements.size(); ++e) r.element_index.emplace(before.elements[e], e);
  // The edits of every other placement, so the edit limit still applies to the model as a whole.
  size_t edits = 0;
  for (const Placement& p : before.placements) edits += p.edits.size();
  edits -= old.edits.size();
  try {
    const toml::table doc = toml::parse(alone, file);
    const toml::node* list = doc.get("placement");
    // Anything but one table of a placement is for a whole reading to say.
    if (doc.size() != 1 || list == nullptr || !list->is_array_of_tables() || list->as_array()->size() != 1)
      return Reread::WHOLE;
    read_placement(r, (*list->as_array())[0], edits);
  } catch (const toml::parse_error& e) {
    found.errors.push_back({at(file, e.source().begin.line, e.source().begin.column), std::string(e.description())});
  } catch (const Broken& b) {
    r.error(b);
  }
  // A new element name, or a different element, changes indices and counts that only a whole
  // reading updates.
  if (found.errors.empty() && (scratch.elements.size() != before.elements.size() || scratch.placements.size() != 1 ||
                               scratch.placements[0].element != old.element))
    return Reread::WHOLE;
  if (found.errors.empty()) {
    model = before;
    // count_quads adds onto these totals, so they start from zero; the limit is cleared and set
    // again only if it is still passed.
    model.frame_quads = model.mesh_quads = 0;
    model.cell_by_cell_limit = Finding();
    model.placements[i] = std::move(scratch.placements[0]);
    // Only later placements move in the text; earlier ones keep their offsets.
    for (size_t j = i + 1; j < model.placements.size(); ++j) shift(model.placements[j].source, delta);
    // View offsets after the placement's start move with it.
    for (size_t* at_view : {&model.view_at, &model.rotate_at, &model.scale_at})
      if (*at_view > begin) shift(*at_view, delta);
    // check_whole does not use element_index, so an empty one will do here.
    Reader whole{file, model, found, lines, {}};
    check_whole(whole);
  }
  sort_by_position(found.errors);
  sort_by_position(found.warnings);
  if (!found.errors.empty()) {
    model = Model();
    return Reread::REFUSED;
  }
  model.style = text_style(text, model);
  return Reread::READ;
}

bool read_model_text(const std::string& text, const std::string& file, Model& model, std::string& error,
                     std::vector<std::string>* warnings) {
  Findings found;
  const bool good = check_model_text(text, file, model, found);
  // Only the first error is returned, which after sorting is the earliest in the text.
  if (!good) error = found.errors[0].text();
  if (warnings != nullptr)
    for (const Finding& w : found.warnings) warnings->push_back(w.warning());
  return good;
}

bool fits_cell_by_cell(const Model& m, std::string& error) {
  // An empty location means no placement passed the frame limit.
  if (m.cell_by_cell_limit.at.empty()) return true;
  error = m.cell_by_cell_limit.text();
  return false;
}

bool read_model_bytes(const std::string& path, std::string& text, std::string& error) {
  text.clear();
  // On failure, errno EINVAL is reported as a path that is not a regular file, and any other errno
  // by its message.
  FILE* f = platform::open_regular_file(path.c_str());
  if (f == nullptr) {
    error =
        at(path, 1, 1) + ": cannot read the model: " + (errno == EINVAL ? "not a regular file" : std::strerror(errno));
    return false;
  }
  struct stat info;
  // The size is checked against MAX_FILE_BYTES before anything is read.
  bool ok = fstat(fileno(f), &info) == 0 && static_cast<uint64_t>(info.st_size) <= MAX_FILE_BYTES;
  if (ok) {
    text.resize(static_cast<size_t>(info.st_size));
    // The read must fill exactly the size fstat gave, and the next read must hit EOF, so a file
    // that grew after fstat is refused.
    ok = std::fread(text.data(), 1, text.size(), f) == text.size() && std::fgetc(f) == EOF;
  }
  std::fclose(f);
  if (!ok) error = at(path, 1, 1) + ": cannot read the model: larger than 16 MiB, or it changed while being read";
  return ok;
}

// Reads the bytes, then the text; the model is reset first, so it stays empty when the bytes
// cannot be read.
bool read_model_file(const std::string& path, Model& model, std::string& error, std::vector<std::string>* warnings) {
  model = Model();
  std::string text;
  return read_model_bytes(path, text, error) && read_model_text(text, path, model, error, warnings);
}

}  // namespace model
