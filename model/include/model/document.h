// A model as the window holds it: its text, the model read from it, its
// element records ready for a frame, the names its textures have in GL, and
// what changed when. Changes come as patches of the text: the new text is
// read once, then only what it changed is made again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/element_store.h"
#include "model/model_file.h"
#include "model/model_text.h"
#include "model/section_outline.h"

namespace model {

// A text read and checked, ready to become a document's: made by read() or
// check(), taken by take().
struct Draft {
  std::string text;
  Model model;
  std::vector<std::string> warnings;  // as "FILE:LINE:COL: warning: what"
  // How it was made from the document's text; none for a text read whole.
  bool patch_known = false;
  TextPatch patch;
};

// Applies one edit to an element record, as a frame does after drawing it.
void apply_edit(elements::TGLELEMENTBUILDING& e, const Edit& edit);

// When a record gets its edits: at once, so that every frame, the first
// too, is the whole picture (the window); or from the frames, each making
// them after drawing the placement, so that a model's first frame is the
// house's own first frame call for call (a snapshot).
enum class Openings { AT_ONCE, BY_FRAMES };

class Document {
 public:
  // file names the model in messages and is where texture paths are taken
  // from; a texture not there is taken from textures_folder when it is
  // there (the program's data folder).
  explicit Document(std::string file = "", Openings openings = Openings::AT_ONCE, std::string textures_folder = "")
      : file_(std::move(file)), openings_(openings), textures_folder_(std::move(textures_folder)) {}
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Set for a document drawn only cell by cell (--exact): it then refuses a
  // text whose frame would draw more than that limits, as it refuses any
  // broken rule.
  void set_cell_by_cell(bool only) { cell_by_cell_ = only; }
  // Set before the first take: when records get their edits.
  void set_openings(Openings openings) { openings_ = openings; }

  // Reads a whole text: the first, or another program's save. False, with
  // the reader's first error.
  bool read(std::string text, Draft& draft, std::string& error) const;
  // The document's text with the patch made, read once. False, with why,
  // when the patch does not fit the text or makes a text the reader refuses.
  bool check(const TextPatch& patch, Draft& draft, std::string& why) const;
  // Makes the draft the document. A record is made again, fresh and with
  // its edits as Openings says, only when the edits it holds changed. A
  // placement keeps its id while its text is not erased; after a text read
  // whole, an old placement's id goes to the new one whose table's text is
  // the same, else to one with the same element and values (identical ones
  // in the file's order), never by position alone. It gets a new revision
  // when what it draws changed. False, the document as it was,
  // when there is no memory for new records.
  bool take(Draft&& draft);
  // check() and take() in one.
  bool apply(const TextPatch& patch, std::string& why);
  // Reads the document's file whole and takes it: false, with the reader's
  // error, or when there is no memory for the records.
  bool load(std::string& error, std::vector<std::string>* warnings = nullptr);

  const std::string& file() const { return file_; }
  const std::string& text() const { return text_; }
  const Model& model() const { return model_; }
  ElementStore& records() { return records_; }
  const ElementStore& records() const { return records_; }
  // The GL names of the model's textures, in its order; 0 for none. Filled
  // by whoever draws.
  std::vector<uint32_t>& textures() { return textures_; }
  uint32_t texture(int index) const {
    return index < 0 || static_cast<size_t>(index) >= textures_.size() ? 0 : textures_[static_cast<size_t>(index)];
  }

  // Counts the changes taken.
  uint64_t revision() const { return revision_; }
  // Placement n's id, the same for the document's life, and the placement
  // with an id (SIZE_MAX when it is gone).
  uint64_t placement_id(size_t n) const { return ids_[n]; }
  size_t placement_of(uint64_t id) const;
  // The placements the last change took away or changed past knowing:
  // their ids and their elements' names.
  struct Gone {
    uint64_t id;
    std::string element;
  };
  const std::vector<Gone>& gone() const { return gone_; }
  // The revision a placement's drawing and a record last changed at.
  uint64_t placement_revision(size_t n) const { return placement_revisions_[n]; }
  uint64_t record_revision(size_t element) const { return record_revisions_[element]; }
  // The section cut at y = cut: its outlines and caps, kept between frames.
  const SectionCut& section(double cut) {
    section_.refresh(*this, cut);
    return section_;
  }

 private:
  bool read_text(Draft& draft, std::string& error) const;

  std::string file_;
  Openings openings_;
  bool cell_by_cell_ = false;
  std::string textures_folder_;
  std::string text_;
  Model model_;
  ElementStore records_;
  std::vector<uint32_t> textures_;
  uint64_t revision_ = 0, next_id_ = 1;
  std::vector<uint64_t> ids_, placement_revisions_, record_revisions_;
  std::vector<Gone> gone_;
  SectionCut section_;
};

}  // namespace model
