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
#include <strings.h>
#include <sys/stat.h>

#include "modelli/platform/platform.h"

namespace model {

namespace {

// A broken rule, with the position of the value that breaks it.
struct Broken {
  toml::source_position at;
  std::string what;
};

[[noreturn]] void broken(const toml::node& node, std::string what) { throw Broken{node.source().begin, std::move(what)}; }
[[noreturn]] void broken(const toml::key& key, std::string what) { throw Broken{key.source().begin, std::move(what)}; }

std::string quoted(std::string_view s) {
  std::string out(1, '\'');
  out.append(s);
  out.push_back('\'');
  return out;
}

const toml::table& table_in(const toml::node& node, std::string_view what) {
  const toml::table* t = node.as_table();
  if (t == nullptr) broken(node, std::string(what) + " must be a table");
  return *t;
}

// Refuses any key not in the list.
void only(const toml::table& t, std::initializer_list<std::string_view> keys, std::string_view where) {
  for (const auto& [key, value] : t)
    if (std::find(keys.begin(), keys.end(), key.str()) == keys.end())
      broken(key, "unknown key " + quoted(key.str()) + " in " + std::string(where));
}

const toml::node& required(const toml::table& t, std::string_view key, std::string_view where) {
  const toml::node* n = t.get(key);
  if (n == nullptr) broken(t, "missing key " + quoted(key) + " in " + std::string(where));
  return *n;
}

const toml::array& array_in(const toml::node& node, size_t size, std::string_view what, std::string_view of) {
  const toml::array* a = node.as_array();
  if (a == nullptr || a->size() != size)
    broken(node, quoted(what) + " must be an array of " + std::to_string(size) + " " + std::string(of));
  return *a;
}

// Any finite number, integer or not.
double number(const toml::node& node, std::string_view what) {
  if (const auto* i = node.as_integer()) return static_cast<double>(i->get());
  if (const auto* f = node.as_floating_point()) {
    if (!std::isfinite(f->get())) broken(node, quoted(what) + " must be a finite number");
    return f->get();
  }
  broken(node, quoted(what) + " must be a number");
}

// A number the program keeps in single precision.
float single(const toml::node& node, std::string_view what) {
  const double v = number(node, what);
  if (std::fabs(v) > std::numeric_limits<float>::max()) broken(node, quoted(what) + " is too large");
  return static_cast<float>(v);
}

// A grid index: an integer within [low, high].
int32_t grid_index(const toml::node& node, std::string_view what, int64_t low = -250, int64_t high = 250) {
  const auto* i = node.as_integer();
  if (i == nullptr) broken(node, quoted(what) + " must be an integer grid index");
  if (i->get() < low || i->get() > high)
    broken(node, quoted(what) + " reaches off the lattice: it must lie in " + std::to_string(low) + ".." +
                     std::to_string(high));
  return static_cast<int32_t>(i->get());
}

template <size_t N>
void singles(const toml::node& node, std::string_view what, float (&out)[N]) {
  const toml::array& a = array_in(node, N, what, "numbers");
  for (size_t i = 0; i < N; ++i) out[i] = single(a[i], what);
}

std::string_view identifier(const toml::node& node, std::string_view what) {
  const auto* s = node.as_string();
  if (s == nullptr) broken(node, quoted(what) + " must be a string");
  const std::string& v = s->get();
  const bool ok = !v.empty() && v.size() <= 64 && (std::isalpha(static_cast<unsigned char>(v[0])) || v[0] == '_') &&
                  std::all_of(v.begin(), v.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
  if (!ok) broken(node, quoted(what) + " must be an identifier (letters, digits and _, at most 64)");
  return v;
}

// Where the texture files are: the model file's folder.
std::string folder_of(const std::string& file) {
  const size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? "" : file.substr(0, slash + 1);
}

void read_view(const toml::table& view, Model& m) {
  only(view, {"translate", "rotate", "scale"}, "[view]");
  if (const toml::node* n = view.get("translate")) singles(*n, "translate", m.translate);
  if (const toml::node* n = view.get("rotate")) singles(*n, "rotate", m.rotate);
  if (const toml::node* n = view.get("scale")) singles(*n, "scale", m.scale);
}

void read_textures(const toml::node& node, const std::string& folder, Model& m) {
  const toml::array* list = node.as_array();
  if (list == nullptr || !list->is_array_of_tables()) broken(node, "'texture' must be an array of tables ([[texture]])");
  for (const toml::node& entry : *list) {
    if (m.textures.size() == MAX_TEXTURES) broken(entry, "more than " + std::to_string(MAX_TEXTURES) + " textures");
    const toml::table& t = table_in(entry, "a texture");
    only(t, {"name", "file"}, "[[texture]]");
    const toml::node& name_node = required(t, "name", "[[texture]]");
    const std::string_view name = identifier(name_node, "name");
    for (const Texture& other : m.textures)
      if (other.name == name) broken(name_node, "texture " + quoted(name) + " is declared twice");
    const toml::node& file_node = required(t, "file", "[[texture]]");
    const auto* file = file_node.as_string();
    if (file == nullptr || file->get().empty() || file->get().find('\0') != std::string::npos)
      broken(file_node, "'file' must be a file name");
    const std::string& f = file->get();
    const bool tga = f.size() >= 4 && strcasecmp(f.c_str() + f.size() - 4, ".tga") == 0;
    m.textures.push_back({std::string(name), f[0] == '/' ? f : folder + f, tga});
  }
}

int texture_index(const toml::node& node, const Model& m) {
  const auto* s = node.as_string();
  if (s == nullptr) broken(node, "a texture of 'textures' must be a texture name or \"\"");
  if (s->get().empty()) return -1;
  for (size_t i = 0; i < m.textures.size(); ++i)
    if (m.textures[i].name == s->get()) return static_cast<int>(i);
  broken(node, "texture " + quoted(s->get()) + " is not declared");
}

void read_transform(const toml::node& node, Placement& p) {
  const toml::array* steps = node.as_array();
  if (steps == nullptr) broken(node, "'transform' must be an array of steps");
  for (const toml::node& entry : *steps) {
    const toml::table& step = table_in(entry, "a step of 'transform'");
    only(step, {"translate", "rotate"}, "a transform step");
    if (step.size() != 1) broken(entry, "a transform step needs exactly one of 'translate' and 'rotate'");
    if (const toml::node* n = step.get("translate")) {
      float v[3];
      singles(*n, "translate", v);
      p.transform.push_back({false, 0, v[0], v[1], v[2]});
    } else {
      float v[4];
      singles(*step.get("rotate"), "rotate", v);
      p.transform.push_back({true, v[0], v[1], v[2], v[3]});
    }
  }
}

// The grid points an edit touches, from its reference point: columns
// x + left .. x + right, rows y + low .. y + high.
struct Reach {
  int left, right, low, high;
};

void point(const toml::node& node, std::string_view what, Reach reach, Edit& e) {
  const toml::array& a = array_in(node, 2, what, "integers");
  e.x = grid_index(a[0], what, -250 - reach.left, 250 - reach.right);
  e.y = grid_index(a[1], what, -250 - reach.low, 250 - reach.high);
}

Edit read_edit(const toml::node& node) {
  const toml::table& t = table_in(node, "an edit");
  only(t, {"octagon", "door", "window", "stair", "remove", "move", "offset", "height"}, "an edit");
  Edit e{};
  int operations = 0;
  for (const auto& [key, value] : t) operations += key.str() != "offset" && key.str() != "height";
  if (operations != 1) broken(node, "an edit needs exactly one of octagon, door, window, stair, remove and move");
  if (!t.contains("move") && (t.contains("offset") || t.contains("height")))
    broken(node, "'offset' and 'height' go with 'move' only");
  if (const toml::node* n = t.get("octagon")) {
    e.kind = EditKind::OCTAGON;
    point(*n, "octagon", {-1, 1, -1, 1}, e);
  } else if (const toml::node* n = t.get("door")) {
    e.kind = EditKind::DOOR;
    point(*n, "door", {0, 1, -5, 0}, e);
  } else if (const toml::node* n = t.get("window")) {
    e.kind = EditKind::WINDOW;
    point(*n, "window", {0, 1, -5, -3}, e);
  } else if (const toml::node* n = t.get("remove")) {
    e.kind = EditKind::REMOVE;
    point(*n, "remove", {0, 0, 0, 0}, e);
  } else if (const toml::node* n = t.get("stair")) {
    e.kind = EditKind::STAIR;
    const toml::array& a = array_in(*n, 4, "stair", "values: X, Y, H, D");
    e.x = grid_index(a[0], "stair", -248, 248);
    e.y = grid_index(a[1], "stair", -249, 250);
    e.h = single(a[2], "stair");
    e.d = single(a[3], "stair");
  } else {
    e.kind = EditKind::MOVE;
    point(*t.get("move"), "move", {0, 0, 0, 0}, e);
    for (auto [key, out] : {std::pair{"offset", e.offset}, std::pair{"height", e.height}}) {
      const toml::array& a = array_in(required(t, key, "a move"), 3, key, "numbers");
      for (size_t i = 0; i < 3; ++i) out[i] = single(a[i], key);
    }
  }
  return e;
}

void read_placements(const toml::node& node, Model& m) {
  const toml::array* list = node.as_array();
  if (list == nullptr || !list->is_array_of_tables())
    broken(node, "'placement' must be an array of tables ([[placement]])");
  size_t edits = 0;
  for (const toml::node& entry : *list) {
    if (m.placements.size() == MAX_PLACEMENTS)
      broken(entry, "more than " + std::to_string(MAX_PLACEMENTS) + " placements");
    const toml::table& t = table_in(entry, "a placement");
    only(t, {"element", "transform", "bounds", "textures", "depth", "scale", "edits"}, "[[placement]]");
    Placement p{};
    const toml::node& element = required(t, "element", "[[placement]]");
    const std::string_view name = identifier(element, "element");
    const auto known = std::find(m.elements.begin(), m.elements.end(), name);
    if (known == m.elements.end()) {
      if (m.elements.size() == MAX_ELEMENTS) broken(element, "more than " + std::to_string(MAX_ELEMENTS) + " elements");
      m.elements.emplace_back(name);
    }
    p.element = static_cast<size_t>(std::find(m.elements.begin(), m.elements.end(), name) - m.elements.begin());
    if (const toml::node* n = t.get("transform")) read_transform(*n, p);
    const toml::array& bounds = array_in(required(t, "bounds", "[[placement]]"), 4, "bounds", "integers");
    p.minx = grid_index(bounds[0], "bounds");
    p.miny = grid_index(bounds[1], "bounds");
    p.maxx = grid_index(bounds[2], "bounds");
    p.maxy = grid_index(bounds[3], "bounds");
    if (const toml::node* n = t.get("textures")) {
      const toml::array& names = array_in(*n, 3, "textures", "texture names");
      for (size_t i = 0; i < 3; ++i) p.textures[i] = texture_index(names[i], m);
    }
    if (const toml::node* n = t.get("depth")) p.depth = single(*n, "depth");
    if (const toml::node* n = t.get("scale")) singles(*n, "scale", p.scales);
    if (const toml::node* n = t.get("edits")) {
      const toml::array* list_of_edits = n->as_array();
      if (list_of_edits == nullptr) broken(*n, "'edits' must be an array of edits");
      for (const toml::node& edit : *list_of_edits) {
        if (++edits > MAX_EDITS) broken(edit, "more than " + std::to_string(MAX_EDITS) + " edits");
        p.edits.push_back(read_edit(edit));
      }
    }
    m.placements.push_back(std::move(p));
  }
}

void read_document(const toml::table& doc, const std::string& file, Model& m) {
  only(doc, {"format", "view", "light", "texture", "placement"}, "the model");
  const toml::node& format = required(doc, "format", "the model");
  const auto* version = format.as_integer();
  if (version == nullptr || version->get() != FORMAT)
    broken(format, "'format' must be " + std::to_string(FORMAT) + ", the version this program reads");
  if (const toml::node* n = doc.get("view")) read_view(table_in(*n, "[view]"), m);
  if (const toml::node* n = doc.get("light")) {
    const toml::table& light = table_in(*n, "[light]");
    only(light, {"position"}, "[light]");
    if (const toml::node* position = light.get("position")) singles(*position, "position", m.light);
  }
  if (const toml::node* n = doc.get("texture")) read_textures(*n, folder_of(file), m);
  if (const toml::node* n = doc.get("placement")) read_placements(*n, m);
}

std::string at(const std::string& file, uint32_t line, uint32_t column) {
  return file + ":" + std::to_string(std::max(line, 1u)) + ":" + std::to_string(std::max(column, 1u)) + ": ";
}

}  // namespace

bool read_model_text(const std::string& text, const std::string& file, Model& model, std::string& error) {
  model = Model();
  try {
    const toml::table doc = toml::parse(text, file);
    read_document(doc, file, model);
    return true;
  } catch (const toml::parse_error& e) {
    error = at(file, e.source().begin.line, e.source().begin.column) + std::string(e.description());
  } catch (const Broken& b) {
    error = at(file, b.at.line, b.at.column) + b.what;
  }
  model = Model();
  return false;
}

bool read_model_bytes(const std::string& path, std::string& text, std::string& error) {
  text.clear();
  FILE* f = platform::open_regular_file(path.c_str());
  if (f == nullptr) {
    error = at(path, 1, 1) + "cannot read the model: " + (errno == EINVAL ? "not a regular file" : std::strerror(errno));
    return false;
  }
  struct stat info;
  bool ok = fstat(fileno(f), &info) == 0 && static_cast<uint64_t>(info.st_size) <= MAX_FILE_BYTES;
  if (ok) {
    text.resize(static_cast<size_t>(info.st_size));
    ok = std::fread(text.data(), 1, text.size(), f) == text.size() && std::fgetc(f) == EOF;
  }
  std::fclose(f);
  if (!ok) error = at(path, 1, 1) + "cannot read the model: larger than 16 MiB, or it changed while being read";
  return ok;
}

bool read_model_file(const std::string& path, Model& model, std::string& error) {
  model = Model();
  std::string text;
  return read_model_bytes(path, text, error) && read_model_text(text, path, model, error);
}

}  // namespace model
