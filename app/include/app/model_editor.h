// A model's window as an editor: the model following its file, a toolbar of
// tools, the grid point under the pointer and the outline of what a click
// would change, a still click adding the tool's edit to the file's own text,
// walls and floors dragged on the working storey, placements selected,
// deleted, moved, turned, copied, pasted and painted, a section, undo and
// redo, the wheel, Home, the picture F12 writes, the help F1 shows.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "app/entry_sequence.h"
#include "model/edit_tools.h"
#include "model/model_session.h"
#include "model/view_camera.h"

namespace scene {

class ModelEditor {
 public:
  struct State;

  // Edits the session's model; the session outlives the editor. Exact:
  // the model drawn cell by cell, else from merged meshes.
  explicit ModelEditor(model::ModelSession& session, bool exact = false);
  ModelEditor(const ModelEditor&) = delete;
  ModelEditor& operator=(const ModelEditor&) = delete;
  // Gives the window its own procedure back and takes the toolbar, the help
  // and every line over the picture away.
  ~ModelEditor();

  // Once the window and the session are open: takes the window's
  // messages over, makes the toolbar and says what the pointer points at.
  void start();
  // Before each frame; true when the picture changed.
  bool each_frame();
  void draw();
  // Before the window's context goes: what the renderer made in GL.
  void release();

  // What the editor holds, for tests.
  model::Tool tool() const;
  float rise() const;
  size_t undo_steps() const;
  size_t redo_steps() const;
  size_t help_lines() const;
  // What the status bar says of the pointer and the tool.
  const std::string& pointer_text() const;
  // Whether frames come from merged meshes.
  bool retained() const;
  // The window's camera, and what it multiplies in a window of this size.
  const model::ViewCamera& camera() const;
  model::Eye eye() const;
  // Meshes the renderer made since it started.
  size_t meshes_made() const;

 private:
  std::unique_ptr<State> state_;
};

// The editor of an open session in a model's window, for the entry sequence.
Content model_editor(const std::shared_ptr<model::ModelSession>& session, bool exact = false);

}  // namespace scene
