// A model in the window, kept in step with its file: the file read into a
// document and the document written back, the watch armed, so that what is
// shown is always what was last read and every save after that read is
// seen. It draws nothing and shows nothing: it says its state, and the
// window's hooks make the textures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/model_file.h"
#include "model/model_text.h"
#include "model/model_watch.h"

namespace model {

// How the window makes a document's texture i into its textures()[i], and
// gives them all back; the session says when.
struct TextureHooks {
  void (*load)(Document& document, size_t index);
  void (*drop)(Document& document);
};

class ModelSession {
 public:
  // textures_folder: where a texture not beside the model is looked for.
  explicit ModelSession(std::string path, std::string textures_folder = "")
      : path_(path), document_(std::move(path), Openings::AT_ONCE, std::move(textures_folder)) {}
  ModelSession(const ModelSession&) = delete;
  ModelSession& operator=(const ModelSession&) = delete;

  // Starts following the file, then reads it into the document: a save
  // made at any moment from here on is shown. False, with the reader's
  // error, when the file cannot be used or there is no memory for its
  // records.
  bool open(std::string& error);
  // In the window, once GL is set up: the textures, made by hooks kept for
  // every reload.
  void start(TextureHooks textures);
  // Once a frame: when the file, its textures or a link on the way to them
  // changed, reads the model again. A good file replaces
  // the model at once, with fresh records already edited; a bad or missing
  // one leaves the last good model on the screen and says why in the status
  // bar and on standard error. Reads nothing and allocates nothing while
  // nothing changes. True when it changed what is shown.
  bool follow();
  // Reads the model again now (F5).
  void reload();
  // Whether follow() may change the picture without any input: it has a
  // change to retry or a folder to look for.
  bool polling() const;

  // Writes a patch of the text last read or written into the model's
  // file: only when the file on disk still holds that text (else it is read
  // again and OUTSIDE_SAVE given), the patched text is a good model, and the
  // file can be written; through a symlink, the file it points to. A
  // written text becomes the document at once, with the textures kept when
  // it names the same ones. REFUSED says why; GONE, with why, when the file
  // was deleted or moved away: nothing is written until write_back().
  enum class Write { WRITTEN, OUTSIDE_SAVE, REFUSED, GONE };
  Write write(const TextPatch& patch, std::string& why);
  // Writes the text shown back as the file after it was deleted or moved
  // (Ctrl+S), never over a file: one that has appeared there since is
  // another program's save, read as one (OUTSIDE_SAVE). REFUSED says why,
  // "the file is there" among the reasons.
  Write write_back(std::string& why);
  // Whether the file was found deleted or moved away and not written back.
  bool gone() const { return gone_; }

  const std::string& path() const { return path_; }
  // The model shown, and the text last read or written.
  const Document& document() const { return document_; }
  Document& document() { return document_; }
  const std::string& text() const { return document_.text(); }
  const Model& model() const { return document_.model(); }
  // Counts the changes of the model shown, and the texts read from disk
  // that differ from the text last read or written and are shown.
  uint64_t revision() const { return document_.revision(); }
  uint64_t outside_revision() const { return outside_revision_; }
  // The last of those texts' change of the text shown before it, as runs of
  // whole lines; null when it cannot be told for certain.
  const TextPatch* outside_change() const { return outside_change_known_ ? &outside_change_ : nullptr; }
  // The state: "loaded", "reloaded", an error, what was last done.
  const std::string& state() const { return state_; }
  // A new state, said on standard error at once.
  void show(std::string state);
  // Counts the states shown, so that a status bar knows when to change.
  uint64_t state_revision() const { return state_revision_; }
  // What a status bar shows of the state: the state, then what the watch
  // could not do, then the first of the model's warnings and its textures'
  // errors, and how many there are.
  std::string status() const;

 private:
  bool differs();
  std::string gone_text() const;
  void arm();
  void load_textures();
  bool use(Draft&& draft, bool keep_textures);

  std::string path_;
  Document document_;
  TextureHooks textures_ = {};
  ModelWatch watch_;
  bool watching_ = false;
  FileStamp model_stamp_;
  std::vector<FileStamp> texture_stamps_;
  std::vector<std::string> warnings_;  // the model's, as "FILE:LINE:COL: warning: what"
  std::vector<std::string> texture_problems_;
  std::string state_;
  bool text_good_ = false;  // the text on disk is a model the reader takes
  bool gone_ = false;       // no file at the path since it was last read
  uint64_t disk_hash_ = 0;  // of the text last read from disk or written
  uint64_t outside_revision_ = 0, state_revision_ = 0;
  TextPatch outside_change_;
  bool outside_change_known_ = false;
  bool retry_ = false;      // a change could not be applied: look again
  bool check_ = false;      // armed anew: compare before trusting events
  uint32_t last_look_ = 0;  // tick of the last look without an event
};

}  // namespace model
