// The model reader's limits: one past each is refused at the entry that
// passes it; the limit itself is taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/model_file.h"

namespace {

std::string textures(size_t n) {
  std::string text = "format = 1\n";
  for (size_t i = 0; i < n; ++i) text += "[[texture]]\nname = \"t" + std::to_string(i) + "\"\nfile = \"t.bmp\"\n";
  return text;
}

std::string placements(size_t n, size_t elements) {
  std::string text = "format = 1\n";
  for (size_t i = 0; i < n; ++i)
    text += "[[placement]]\nelement = \"e" + std::to_string(i % elements) + "\"\nbounds = [0, 0, 1, 1]\n";
  return text;
}

std::string edits(size_t n) {
  std::string text = "format = 1\n[[placement]]\nelement = \"e\"\nbounds = [0, 0, 1, 1]\nedits = [\n";
  for (size_t i = 0; i < n; ++i) text += "{ remove = [0, 0] },\n";
  return text + "]\n";
}

// n placements of these bounds, of elements e0, e1 ... (each its own when
// elements is n).
std::string of_bounds(size_t n, size_t elements, const std::string& bounds) {
  std::string text = "format = 1\n";
  for (size_t i = 0; i < n; ++i)
    text += "[[placement]]\nelement = \"e" + std::to_string(i % elements) + "\"\nbounds = " + bounds + "\n";
  return text;
}

TEST(ModelLimits, OnePastEachLimitIsRefused) {
  const struct {
    const char* what;
    std::string at_limit, past_limit;
    const char* says;
  } cases[] = {
      {"textures", textures(64), textures(65), "more than 64 textures"},
      // As many elements as placements: the 4,097th element's placement is
      // one too many.
      {"elements", placements(4096, 4096), placements(4097, 4097), "more than 4096 placements"},
      {"placements", placements(4096, 1), placements(4097, 1), "more than 4096 placements"},
      {"edits", edits(65536), edits(65537), "more than 65536 edits"},
      // Two drawings of 998,999 and 1,001,000 quads, then two of 1,001,000
      // (the same bounds, another depth).
      {"quads of meshes",
       "format = 1\n[[placement]]\nelement = \"a\"\nbounds = [-250, -250, 250, 249]\n[[placement]]\n"
       "element = \"b\"\nbounds = [-250, -250, 250, 250]\n",
       "format = 1\n[[placement]]\nelement = \"a\"\nbounds = [-250, -250, 250, 250]\ndepth = 2.0\n[[placement]]\n"
       "element = \"b\"\nbounds = [-250, -250, 250, 250]\n",
       "m.toml:8:10: the model's meshes could hold 2002000 quads with this placement, more than 2000000"},
  };
  for (const auto& c : cases) {
    model::Model m;
    std::string error;
    EXPECT_TRUE(model::read_model_text(c.at_limit, "m.toml", m, error)) << c.what << ": " << error;
    EXPECT_FALSE(model::read_model_text(c.past_limit, "m.toml", m, error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.rfind("m.toml:", 0), 0u) << error;
    EXPECT_TRUE(m.placements.empty()) << "a refused model leaves nothing behind";
  }
}

}  // namespace

namespace {

// Placements drawn alike (the same edits of their elements, bounds, depth
// and scales) share a mesh; a frame cell by cell draws each of them.
TEST(ModelLimits, AFrameCellByCellCountsEveryPlacementAndMeshesOnlyDistinctOnes) {
  const struct {
    const char* what;
    std::string text;
    uint64_t frame_quads, mesh_quads;
    const char* refused;  // by a frame cell by cell; "" when it fits
  } cases[] = {
      {"one element placed twice", of_bounds(2, 1, "[-250, -250, 250, 250]"), 2002000, 1001000,
       "m.toml:7:10: the model could draw 2002000 quads a frame cell by cell, more than 2000000"},
      {"two elements drawn alike", of_bounds(2, 2, "[0, 0, 10, 10]"), 2 * 420, 420, ""},
      {"two elements, one edited", of_bounds(2, 2, "[0, 0, 10, 10]") + "edits = [{ remove = [1, 1] }]\n", 2 * 420,
       2 * 420, ""},
      {"the same element in other bounds", "format = 1\n[[placement]]\nelement = \"e\"\nbounds = [0, 0, 10, 10]\n"
                                           "[[placement]]\nelement = \"e\"\nbounds = [0, 0, 10, 9]\n",
       420 + 379, 420 + 379, ""},
      {"the same bounds, another depth", "format = 1\n[[placement]]\nelement = \"e\"\nbounds = [0, 0, 10, 10]\n"
                                         "[[placement]]\nelement = \"e\"\nbounds = [0, 0, 10, 10]\ndepth = 2.0\n",
       840, 840, ""},
  };
  for (const auto& c : cases) {
    model::Model m;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(model::read_model_text(c.text, "m.toml", m, error, &warnings)) << c.what << ": " << error;
    EXPECT_EQ(m.frame_quads, c.frame_quads) << c.what;
    EXPECT_EQ(m.mesh_quads, c.mesh_quads) << c.what;
    std::string why;
    EXPECT_EQ(model::fits_cell_by_cell(m, why), *c.refused == '\0') << c.what;
    EXPECT_EQ(why, c.refused) << c.what;
    // Loaded merged, it is said where --exact would refuse it.
    const bool warned = std::any_of(warnings.begin(), warnings.end(), [&](const std::string& w) {
      return w == std::string(c.refused).insert(13, "warning: ") + ": --exact refuses it";
    });
    EXPECT_EQ(warned, *c.refused != '\0') << c.what;
  }
}

}  // namespace
