#include "model/model_session.h"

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
#include "modelli/platform/platform.h"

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

void ModelSession::start(TextureHooks textures) {
  textures_ = textures;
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
  if (!(look && differs())) return false;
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
  if (!keep_textures && textures_.drop != nullptr) textures_.drop();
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
    if (textures_.load != nullptr) textures_.load(i);
    const std::string reader_said = box.take();
    if (problem.empty()) problem = reader_said;
    if (!problem.empty()) texture_problems_.push_back(t.path + ": " + problem);
  }
}

// A new state goes to standard error once, whole: the status bar may have
// room for only its start.
void ModelSession::show(std::string state) {
  state_ = std::move(state);
  if (state_.starts_with(path_ + ":"))
    std::fprintf(stderr, "%s\n", state_.c_str());
  else
    std::fprintf(stderr, "modelli: %s: %s\n", path_.c_str(), state_.c_str());
  ++state_revision_;
}

std::string ModelSession::status() const {
  std::string shown = state_;
  if (state_ == "loaded" || state_ == "reloaded") {
    if (!watch_.error().empty()) shown += "; " + watch_.error();
    const size_t count = warnings_.size() + texture_problems_.size();
    if (count > 0) {
      shown += "; " + (warnings_.empty() ? texture_problems_[0] : warnings_[0]);
      if (count > 1) shown += " (and " + std::to_string(count - 1) + " more)";
    }
  }
  return shown;
}

}  // namespace model
