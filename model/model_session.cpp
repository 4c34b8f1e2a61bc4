#include "model/model_session.h"

#include <GL/gl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "io/file_replacement.h"
#include "model/model_frame.h"
#include "texture_check.h"
#include "modelli/platform/gdi.h"
#include "modelli/window/gl_window.h"
#include "modelli/window/message_pump.h"

namespace model {

ModelSession SESSION;

namespace {

// Without events to say when (no watch, a folder to find again, a change to
// retry), the files are looked at this often.
constexpr uint32_t LOOK_EVERY_MS = 1000;

}  // namespace

bool ModelSession::open(const std::string& path, std::string& error) {
  path_ = path;
  // The watch before the read: whatever is saved after the read is an event.
  watching_ = watch_.open();
  if (!watching_) std::fprintf(stderr, "modelli: %s\n", watch_.error().c_str());
  if (watching_) watch_.arm({path_});
  model_stamp_ = stamp_of(path_);
  std::string text;
  Model next;
  if (!read_model_bytes(path_, text, error) || !read_model_text(text, path_, next, error, &warnings_)) return false;
  model_stamp_.hash = content_hash(text);
  text_ = std::move(text);
  text_good_ = true;
  ++revision_;
  for (const std::string& w : warnings_) std::fprintf(stderr, "%s\n", w.c_str());
  CURRENT = std::move(next);
  arm();
  state_ = "loaded";
  return true;
}

void ModelSession::start() {
  load_textures();
  // The openings are made before the first frame, as after every reload:
  // each frame is the whole picture.
  for (const Placement& p : CURRENT.placements)
    for (const Edit& edit : p.edits) apply_edit(RECORDS[p.element], edit);
  show(state_);
}

bool ModelSession::polling() const { return retry_ || !watching_ || watch_.missing_folders() || !watch_.error().empty(); }

bool ModelSession::follow() {
  bool look = watching_ && watch_.changed();
  if (watching_ && watch_.rearm_needed()) arm();
  if (polling() && platform::get_tick_count() - last_look_ >= LOOK_EVERY_MS) {
    last_look_ = platform::get_tick_count();
    if (watching_ && (watch_.missing_folders() || !watch_.error().empty())) arm();
    look = true;
  }
  if (check_) look = true;
  check_ = false;
  // The status bar's parts follow the window's width.
  const bool resized = window::HSTATUS != platform::WindowHandle{} && window::WIDTH != shown_width_;
  if (resized) lay_out();
  // F5 reloads on its press, once.
  const bool f5 = window::SETKEY[platform::VK_F5] != 0;
  const bool pressed = f5 && !f5_down_;
  f5_down_ = f5;
  if (!pressed && !(look && differs())) return resized;
  reload();
  return true;
}

// Whether any file differs from what was last read of it.
bool ModelSession::differs() {
  FileStamp now = stamp_of(path_), unhashed = model_stamp_;
  unhashed.hash = 0;
  if (now.exists && now == unhashed) {
    // Two saves within one tick of the clock, of the same size: only the
    // bytes tell them apart.
    std::string text, error;
    if (read_model_bytes(path_, text, error)) now.hash = content_hash(text);
  }
  if (now != model_stamp_) return true;
  for (size_t i = 0; i < texture_stamps_.size() && i < CURRENT.textures.size(); ++i)
    if (stamp_of(CURRENT.textures[i].path) != texture_stamps_[i]) return true;
  return false;
}

void ModelSession::reload() {
  FileStamp stamp = stamp_of(path_);
  if (!stamp.exists) {
    model_stamp_ = stamp;
    show("removed");
    return;
  }
  std::string text, error;
  std::vector<std::string> warnings;
  Model next;
  bool read = read_model_bytes(path_, text, error);
  stamp.hash = read ? content_hash(text) : 0;
  model_stamp_ = stamp;
  // The history points into the text: only another text makes it useless.
  if (read && text != text_) {
    ++outside_revision_;
    text_ = text;
  }
  text_good_ = read && read_model_text(text, path_, next, error, &warnings);
  if (!text_good_) {
    show(error);
    return;
  }
  // Fresh records first: without memory for them the old model stays, and
  // the change is tried again.
  if (!RECORDS.make(next.elements.size())) {
    model_stamp_ = unread_stamp();
    retry_ = true;
    show("no memory for the model's " + std::to_string(next.elements.size()) + " elements; trying again");
    return;
  }
  retry_ = false;
  warnings_ = std::move(warnings);
  for (const std::string& w : warnings_) std::fprintf(stderr, "%s\n", w.c_str());
  use(next, false);
  // Its textures may lie in other folders now.
  arm();
  show("reloaded");
}

// The model shown from now on, in records already made fresh.
void ModelSession::use(Model& next, bool keep_textures) {
  if (!keep_textures) glDeleteTextures(static_cast<GLsizei>(TEXTURES.size()), TEXTURES.data());
  CURRENT = std::move(next);
  if (!keep_textures) load_textures();
  for (const Placement& p : CURRENT.placements)
    for (const Edit& edit : p.edits) apply_edit(RECORDS[p.element], edit);
  ++revision_;
}

namespace {

bool same_textures(const Model& a, const Model& b) {
  if (a.textures.size() != b.textures.size()) return false;
  for (size_t i = 0; i < a.textures.size(); ++i)
    if (a.textures[i].path != b.textures[i].path || a.textures[i].tga != b.textures[i].tga) return false;
  return true;
}

// The file a path names at the end of its links.
std::string link_target(const std::string& path) {
  std::error_code error;
  const std::filesystem::path target = std::filesystem::canonical(path, error);
  return error ? path : target.string();
}

}  // namespace

ModelSession::Write ModelSession::write(const std::string& text, std::string& why) {
  // Another program's save is never overwritten: it is shown instead.
  std::string on_disk, error;
  if (!read_model_bytes(path_, on_disk, error) || content_hash(on_disk) != content_hash(text_)) {
    reload();
    return Write::OUTSIDE_SAVE;
  }
  if (!text_good_) {
    why = "the file has an error: fix it in the editor first";
    return Write::REFUSED;
  }
  Model next;
  std::vector<std::string> warnings;
  if (!read_model_text(text, path_, next, error, &warnings)) {
    why = "not written: " + error;
    return Write::REFUSED;
  }
  const std::string target = link_target(path_);
  if (access(target.c_str(), W_OK) != 0) {
    why = "not written: " + target + ": " + std::strerror(errno);
    return Write::REFUSED;
  }
  // Marked read-only: kept so even for those whom the system lets write it.
  struct stat mode;
  if (stat(target.c_str(), &mode) == 0 && (mode.st_mode & 0222) == 0) {
    why = "not written: " + target + ": the file is read-only";
    return Write::REFUSED;
  }
  if (!RECORDS.make(next.elements.size())) {
    why = "not written: no memory for the model's elements";
    return Write::REFUSED;
  }
  if (!io::rewrite_file(target, text, on_disk, error)) {
    why = "not written: " + target + ": " + error;
    // The records were made fresh: the model shown is made again in them.
    Model same = CURRENT;
    use(same, true);
    return Write::REFUSED;
  }
  model_stamp_ = stamp_of(path_);
  model_stamp_.hash = content_hash(text);
  text_ = text;
  warnings_ = std::move(warnings);
  use(next, same_textures(CURRENT, next));
  return Write::WRITTEN;
}

// Watches the model and its textures as they are named now; whatever changed
// while no watch was on them is found by the comparison that follows.
void ModelSession::arm() {
  if (!watching_) return;
  std::vector<std::string> files = {path_};
  for (const Texture& t : CURRENT.textures) files.push_back(t.path);
  const std::string before = watch_.error();
  if (!watch_.arm(files) && watch_.error() != before) std::fprintf(stderr, "modelli: %s\n", watch_.error().c_str());
  check_ = true;
}

// Each texture is stamped before its loader reads it, so that a save during
// the read is a change still to come. What its reader would show in a box
// goes to the status bar instead: a box would stop the window and the watch.
void ModelSession::load_textures() {
  TEXTURES.assign(CURRENT.textures.size(), 0);
  texture_stamps_.assign(CURRENT.textures.size(), FileStamp());
  texture_problems_.clear();
  BoxCapture box;
  for (size_t i = 0; i < CURRENT.textures.size(); ++i) {
    const Texture& t = CURRENT.textures[i];
    texture_stamps_[i] = stamp_of(t.path);
    std::string problem = t.tga ? file_problem(t.path) : texture_problem(t);
    // The reader's own box already left its line on standard error.
    if (!problem.empty()) std::fprintf(stderr, "modelli: %s: %s\n", t.path.c_str(), problem.c_str());
    load_texture(i);
    const std::string reader_said = box.take();
    if (problem.empty()) problem = reader_said;
    if (!problem.empty()) texture_problems_.push_back(t.path + ": " + problem);
  }
}

namespace {

constexpr int32_t PART_PADDING = 12;  // the bar's own margins around a part's text

// The path as wide as room allows: the folder shortened from the left
// ("…/models/casa.toml"), never the file's name.
std::string fitted_path(const std::string& path, int32_t room) {
  if (platform::status_text_width(path.c_str()) <= room) return path;
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string shorter = "\u2026" + path.substr(slash);
    if (platform::status_text_width(shorter.c_str()) <= room) return shorter;
  }
  const size_t last = path.find_last_of('/');
  return last == std::string::npos ? path : path.substr(last + 1);
}

// The text as wide as room allows, shortened at its end ("…"), so that an
// error keeps the position it starts with.
std::string fitted_end(const std::string& text, int32_t room) {
  if (platform::status_text_width(text.c_str()) <= room) return text;
  size_t low = 0, high = text.size();  // low fits, high does not
  while (high - low > 1) {
    const size_t middle = (low + high) / 2;
    const std::string tried = text.substr(0, middle) + "\u2026";
    (platform::status_text_width(tried.c_str()) <= room ? low : high) = middle;
  }
  // Never inside a character.
  while (low > 0 && (static_cast<unsigned char>(text[low]) & 0xC0) == 0x80) --low;
  return text.substr(0, low) + "\u2026";
}

}  // namespace

// A new state goes to standard error once, whole: the status bar may have
// room for only its start.
void ModelSession::show(std::string state) {
  state_ = std::move(state);
  if (state_.starts_with(path_ + ":"))
    std::fprintf(stderr, "%s\n", state_.c_str());
  else
    std::fprintf(stderr, "modelli: %s: %s\n", path_.c_str(), state_.c_str());
  lay_out();
}

// The state, then what the watch could not do, then the first problem and
// how many there are: a model's warnings, its textures' errors. The file's
// part is as wide as its name; what the pointer points at, when anything
// is said of it, takes the last two fifths; the state's the rest.
void ModelSession::lay_out() {
  std::string shown = state_;
  if (state_ == "loaded" || state_ == "reloaded") {
    if (!watch_.error().empty()) shown += "; " + watch_.error();
    const size_t count = warnings_.size() + texture_problems_.size();
    if (count > 0) {
      shown += "; " + (warnings_.empty() ? texture_problems_[0] : warnings_[0]);
      if (count > 1) shown += " (and " + std::to_string(count - 1) + " more)";
    }
  }
  if (window::HSTATUS == platform::WindowHandle{}) return;
  // The first part names the file: a position in it needs only its name,
  // which leaves the line and column room to show.
  const size_t slash = path_.find_last_of('/');
  if (slash != std::string::npos && shown.starts_with(path_ + ":")) shown.erase(0, slash + 1);
  shown_width_ = window::WIDTH;
  const int32_t pointer_width = pointer_.empty() ? 0 : window::WIDTH * 2 / 5;
  const std::string file = fitted_path(path_, (window::WIDTH - pointer_width) / 2 - PART_PADDING);
  const int32_t file_edge = std::min(platform::status_text_width(file.c_str()) + PART_PADDING, window::WIDTH);
  const int32_t edges[3] = {file_edge, pointer_.empty() ? -1 : std::max(file_edge, window::WIDTH - pointer_width), -1};
  platform::status_set_parts(window::HSTATUS, pointer_.empty() ? 2 : 3, edges);
  platform::status_set_text(window::HSTATUS, 0, file.c_str());
  const int32_t state_room = (pointer_.empty() ? window::WIDTH : edges[1]) - file_edge - PART_PADDING;
  const std::string fitted = fitted_end(shown, state_room);
  platform::status_set_text(window::HSTATUS, 1, fitted.c_str());
  whole_.clear();
  if (file != path_) whole_ = path_;
  if (fitted != shown) whole_ += (whole_.empty() ? "" : "\n") + shown;
  if (!pointer_.empty())
    platform::status_set_text(window::HSTATUS, 2, fitted_end(pointer_, pointer_width - PART_PADDING).c_str());
}

void ModelSession::show_pointer(std::string text) {
  if (text == pointer_) return;
  const bool parts_change = text.empty() != pointer_.empty();
  pointer_ = std::move(text);
  if (parts_change) {
    lay_out();
  } else if (window::HSTATUS != platform::WindowHandle{}) {
    const int32_t room = window::WIDTH * 2 / 5 - PART_PADDING;
    platform::status_set_text(window::HSTATUS, 2, fitted_end(pointer_, room).c_str());
  }
}

}  // namespace model
