#include "model/new_model.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace model {

std::string new_model_text() {
  return "# A new model. In its window, L draws walls and F floors on the working\n"
         "# storey (Page Up, Page Down); F1 lists every key. Each act is written\n"
         "# here, and this file can be edited by hand at any time.\n"
         "format = 1\n"
         "metres_per_step = 0.3\n"
         "\n"
         "# Walls and floors take the first three: the house's bricks.\n"
         "[[texture]]\nname = \"bricks\"\nfile = \"muro01.bmp\"\n\n"
         "[[texture]]\nname = \"tiles\"\nfile = \"Floor04_bmap.bmp\"\n\n"
         "[[texture]]\nname = \"rock\"\nfile = \"rock.tga\"\n\n"
         "[[texture]]\nname = \"floor\"\nfile = \"Floor04.bmp\"\n\n"
         "[[texture]]\nname = \"grass\"\nfile = \"gras.bmp\"\n\n"
         "[[texture]]\nname = \"pavement\"\nfile = \"pavement.bmp\"\n"
         "\n"
         "# The ground: 40 by 30 steps, its top at storey 0's floor (y = 1).\n"
         "[[placement]]\n"
         "element = \"BASE\"\n"
         "bounds = [-20, -15, 20, 15]\n"
         "textures = [\"grass\", \"pavement\", \"floor\"]\n"
         "depth = 1.0\n"
         "scale = [6.0, 5.0, 10.0, 0.033333333333333333, 6.0, 5.0]\n";
}

bool create_model_file(const std::string& path, std::string& why) {
  // Taken first, so that no file is ever written over.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    why = path + ": " +
          (errno == EEXIST ? "the file is there already: --new never writes over a file"
                           : std::string(std::strerror(errno)));
    return false;
  }
  const std::string text = new_model_text();
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  errno = 0;
  bool good = written == text.size() && fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && good) good = false, error = errno;
  if (!good) {
    why = path + ": " + std::strerror(error != 0 ? error : EIO);
    unlink(path.c_str());
    return false;
  }
  return true;
}

}  // namespace model
