#include "model/model_session.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "io/file_replacement.h"
#include "io/paths.h"
#include "model/text_history.h"
#include "texture_check.h"
#include "modelli/platform/platform.h"

namespace model {

namespace {

// Without events to say when (no watch, a folder to find again, a change to
// retry), the files are looked at this often.
constexpr uint32_t LOOK_EVERY_MS = 1000;

}  // namespace

bool ModelSession::open(std::string& error) {
  // What a write killed midway left beside the file.
  io::remove_stale_replacements(path_);
  // The watch before the read: whatever is saved after the read is an event.
  watching_ = watch_.open();
  if (!watching_) std::fprintf(stderr, "modelli: %s\n", watch_.error().c_str());
  if (watching_) watch_.arm({path_});
  model_stamp_ = stamp_of(path_);
  std::string text;
  Draft draft;
  if (!read_model_bytes(path_, text, error) || !document_.read(std::move(text), draft, error)) return false;
  model_stamp_.hash = disk_hash_ = content_hash(draft.text);
  text_good_ = true;
  warnings_ = draft.warnings;
  const size_t elements = draft.model.elements.size();
  if (!use(std::move(draft), false)) {
    error = "no memory for the model's " + std::to_string(elements) + " elements";
    return false;
  }
  for (const std::string& w : warnings_) std::fprintf(stderr, "%s\n", w.c_str());
  arm();
  state_ = "loaded";
  return true;
}

void ModelSession::start(TextureHooks textures) {
  textures_ = textures;
  load_textures();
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
  const std::vector<Texture>& textures = document_.model().textures;
  for (size_t i = 0; i < texture_stamps_.size() && i < textures.size(); ++i)
    if (stamp_of(textures[i].path) != texture_stamps_[i]) return true;
  return false;
}

void ModelSession::reload() {
  FileStamp stamp = stamp_of(path_);
  if (!stamp.exists) {
    model_stamp_ = stamp;
    gone_ = true;
    show(gone_text());
    return;
  }
  gone_ = false;
  std::string text, error;
  bool read = read_model_bytes(path_, text, error);
  stamp.hash = read ? content_hash(text) : 0;
  model_stamp_ = stamp;
  const uint64_t shown = disk_hash_;
  const bool another = read && stamp.hash != disk_hash_;
  if (another) disk_hash_ = stamp.hash;
  Draft draft;
  text_good_ = read && document_.read(std::move(text), draft, error);
  if (!text_good_) {
    show(error);
    return;
  }
  std::vector<std::string> warnings = std::move(draft.warnings);
  const size_t elements = draft.model.elements.size();
  // The history points into the text shown: only another text shown moves
  // it, by the lines that text changed.
  TextPatch change;
  const bool change_known = another && line_changes(document_.text(), draft.text, change);
  // Without memory for new records the old model stays, no patch of its
  // text is written over the new one, and the change is tried again.
  if (!use(std::move(draft), false)) {
    disk_hash_ = shown;
    model_stamp_ = unread_stamp();
    retry_ = true;
    show("no memory for the model's " + std::to_string(elements) + " elements; trying again");
    return;
  }
  retry_ = false;
  if (another) {
    ++outside_revision_;
    outside_change_known_ = change_known;
    outside_change_ = std::move(change);
  }
  warnings_ = std::move(warnings);
  for (const std::string& w : warnings_) std::fprintf(stderr, "%s\n", w.c_str());
  // Its textures may lie in other folders now.
  arm();
  show("reloaded");
}

// The draft shown from now on, its textures made again unless kept; false,
// the old model kept, without memory for its records.
bool ModelSession::use(Draft&& draft, bool keep_textures) {
  if (!document_.take(std::move(draft))) return false;
  if (!keep_textures) {
    if (textures_.drop != nullptr) textures_.drop(document_);
    load_textures();
  }
  return true;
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

std::string ModelSession::gone_text() const {
  return io::name_of(path_) + " was deleted or moved: Ctrl+S writes it again";
}

ModelSession::Write ModelSession::write(const TextPatch& patch, std::string& why) {
  // Another program's save is never overwritten: it is shown instead.
  std::string on_disk, error;
  if (!gone_ && !stamp_of(path_).exists) reload();
  if (gone_) {
    why = gone_text();
    return Write::GONE;
  }
  if (!read_model_bytes(path_, on_disk, error) || content_hash(on_disk) != disk_hash_) {
    reload();
    return Write::OUTSIDE_SAVE;
  }
  if (!text_good_) {
    why = "the file has an error: fix it in the editor first";
    return Write::REFUSED;
  }
  Draft draft;
  if (!document_.check(patch, draft, error)) {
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
  switch (io::rewrite_file(target, draft.text, on_disk, error)) {
    case io::Rewrite::WRITTEN: break;
    case io::Rewrite::CHANGED:
      reload();
      why = gone_text();
      return gone_ ? Write::GONE : Write::OUTSIDE_SAVE;
    case io::Rewrite::FAILED: why = "not written: " + target + ": " + error; return Write::REFUSED;
  }
  const uint64_t written = content_hash(draft.text);
  std::vector<std::string> warnings = std::move(draft.warnings);
  const size_t elements = draft.model.elements.size();
  const bool keep_textures = same_textures(document_.model(), draft.model);
  if (!use(std::move(draft), keep_textures)) {
    // Written, but not yet shown: read again until there is memory for it,
    // and until then no patch of the old text is written over it.
    model_stamp_ = unread_stamp();
    retry_ = true;
    show("written; no memory for the model's " + std::to_string(elements) + " elements to show it; trying again");
    return Write::WRITTEN;
  }
  model_stamp_ = stamp_of(path_);
  model_stamp_.hash = disk_hash_ = written;
  warnings_ = std::move(warnings);
  return Write::WRITTEN;
}

ModelSession::Write ModelSession::write_back(std::string& why) {
  if (!gone_ && stamp_of(path_).exists) {
    why = "nothing to write: the file is there, and every act is written as it is made";
    return Write::REFUSED;
  }
  bool exists = false;
  std::string error;
  if (!io::create_new_file(path_, document_.text(), exists, error)) {
    if (exists) {
      reload();
      return Write::OUTSIDE_SAVE;
    }
    why = "not written: " + path_ + ": " + error;
    return Write::REFUSED;
  }
  gone_ = false;
  model_stamp_ = stamp_of(path_);
  model_stamp_.hash = disk_hash_ = content_hash(document_.text());
  text_good_ = true;
  arm();
  show("wrote " + io::name_of(path_) + " again");
  return Write::WRITTEN;
}

// Watches the model and its textures as they are named now; whatever changed
// while no watch was on them is found by the comparison that follows.
void ModelSession::arm() {
  if (!watching_) return;
  std::vector<std::string> files = {path_};
  for (const Texture& t : document_.model().textures) files.push_back(t.path);
  const std::string before = watch_.error();
  if (!watch_.arm(files) && watch_.error() != before) std::fprintf(stderr, "modelli: %s\n", watch_.error().c_str());
  check_ = true;
}

// Each texture is stamped before its loader reads it, so that a save during
// the read is a change still to come. What its reader would show in a box
// goes to the status bar instead: a box would stop the window and the watch.
void ModelSession::load_textures() {
  const std::vector<Texture>& textures = document_.model().textures;
  document_.textures().assign(textures.size(), 0);
  texture_stamps_.assign(textures.size(), FileStamp());
  texture_problems_.clear();
  BoxCapture box;
  for (size_t i = 0; i < textures.size(); ++i) {
    const Texture& t = textures[i];
    texture_stamps_[i] = stamp_of(t.path);
    std::string problem = t.tga ? file_problem(t.path) : texture_problem(t);
    // The reader's own box already left its line on standard error.
    if (!problem.empty()) std::fprintf(stderr, "modelli: %s: %s\n", t.path.c_str(), problem.c_str());
    if (textures_.load != nullptr) textures_.load(document_, i);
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
