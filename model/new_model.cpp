/*
 * Supplies the text of a starter model, comments and all, and writes it to a path only when
 * nothing is there yet.
 */
#include "model/new_model.h"

#include "io/file_replacement.h"

namespace model {

std::string new_model_text() {
  // The placement's textures name entries of the texture list above by their name keys, and the
  // text ends with a line end after its last key.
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
  bool exists = false;
  std::string error;
  // create_new_file reports through exists whether the path was already taken; that case gets its
  // own message, while any other failure passes its error text on, both after the path.
  if (io::create_new_file(path, new_model_text(), exists, error)) return true;
  why = path + ": " + (exists ? "the file is there already: --new never writes over a file" : error);
  return false;
}

}  // namespace model
