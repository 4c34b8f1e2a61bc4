/*
 * Loads the house's six textures into fixed texture slots, finds the program's installed data
 * folder from the path of the running executable, and builds a hint for when none of those
 * textures is in the working folder. The texture names are relative to the working folder, so
 * missing_textures_hint checks the same six names that loading uses, and data_folder supplies the
 * folder the hint points to.
 */
#include "app/scene_textures.h"

#include <unistd.h>

#include <filesystem>

#include "modelli/images/bmp_textures.h"
#include "modelli/images/tga_textures.h"
#include "app/scene_composition.h"

namespace scene {

namespace {

// A missing or damaged file leaves its slot without an image (BMP) or at 0
// (TGA); the scene runs with what it has.
void OPENGL_TEXTURE() {
  images::TEXTURELOADID("gras.bmp", TEXBASE[1]);
  images::TEXTURELOADID("Floor04.bmp", TEXBASE[2]);
  images::TEXTURELOADID("muro01.bmp", TEXPOZZO);
  images::TEXTURELOADTGAID("rock.tga", TEXPARETE[1]);
  images::TEXTURELOADID("Floor04_bmap.bmp", TEXPARETE[2]);
  images::TEXTURELOADID("pavement.bmp", TEXPARETE[3]);
}

}  // namespace

void OPENGL_CREATELIST() { OPENGL_TEXTURE(); }

std::string data_folder() {
  std::error_code error;
  // On Linux, /proc/self/exe links to the running program; when it cannot be read, the result is
  // "".
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "";
  // Tries two places in turn, and the first that holds house.toml wins: the installed share folder
  // (for /usr/bin/modelli, /usr/share/modelli) and then an assets folder beside the program.
  for (const std::filesystem::path& folder :
       {program.parent_path().parent_path() / "share" / "modelli", program.parent_path() / "assets"})
    if (std::filesystem::exists(folder / "house.toml", error)) return std::filesystem::weakly_canonical(folder, error).string();
  return "";
}

std::string missing_textures_hint(const std::string& folder) {
  for (const char* name : {"gras.bmp", "Floor04.bmp", "muro01.bmp", "rock.tga", "Floor04_bmap.bmp", "pavement.bmp"})
    if (access(name, F_OK) == 0) return "";
  std::string hint = "modelli: none of the house's textures (gras.bmp ...) is in this folder, so it is drawn without them";
  // With no data folder found, the hint only says that the textures are missing.
  if (!folder.empty()) hint += "; they are in " + folder + ": run modelli there, or modelli --model " + folder + "/house.toml";
  return hint;
}

}  // namespace scene
