// F12: the window's picture written beside the model.
#include <GL/gl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "editor/editor.h"
#include "io/file_replacement.h"
#include "io/png_file.h"
#include "modelli/window/gl_window.h"

namespace scene {

// The window's picture, without the toolbar, the outline and the status
// bar, beside the model as NAME-1.png, NAME-2.png ..., never over a file.
void Editor::write_picture() {
  const std::filesystem::path model_path(session_.path());
  const std::filesystem::path folder = model_path.has_parent_path() ? model_path.parent_path() : ".";
  std::vector<uint8_t> pixels(static_cast<size_t>(window::WIDTH) * window::HEIGHT * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, window::WIDTH, window::HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  for (int n = 1; n < 100000; ++n) {
    const std::string name = model_path.stem().string() + "-" + std::to_string(n) + ".png";
    const std::string path = (folder / name).string();
    // The name is taken first, so that no other file is ever replaced.
    const int reserved = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (reserved < 0 && errno == EEXIST) continue;
    if (reserved < 0) {
      say("no picture written: " + folder.string() + ": " + std::strerror(errno));
      return;
    }
    close(reserved);
    io::FileReplacement out;
    if (!out.begin(path) || !io::write_png(out.stream(), window::WIDTH, window::HEIGHT, pixels.data()) ||
        !out.commit()) {
      unlink(path.c_str());
      say("no picture written: " + path + ": " + out.error());
      return;
    }
    const std::string camera = camera_options();
    say("wrote " + path + (camera.empty() ? "" : "; the same view headless: " + camera));
    return;
  }
  say("no picture written: no free name in " + folder.string());
}

}  // namespace scene
