// The model reader's limits: one past each is refused at the entry that
// passes it; the limit itself is taken.
#include <gtest/gtest.h>

#include <string>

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

// Two placements of an element of these bounds.
std::string two_of(const std::string& bounds) {
  const std::string one = "[[placement]]\nelement = \"e\"\nbounds = " + bounds + "\n";
  return "format = 1\n" + one + one;
}

TEST(ModelLimits, OnePastEachLimitIsRefused) {
  const struct {
    const char* what;
    std::string at_limit, past_limit;
    const char* says;
  } cases[] = {
      {"textures", textures(64), textures(65), "more than 64 textures"},
      {"elements", placements(256, 256), placements(257, 257), "more than 256 elements"},
      {"placements", placements(4096, 1), placements(4097, 1), "more than 4096 placements"},
      {"edits", edits(65536), edits(65537), "more than 65536 edits"},
      // 998,999 quads each at most, then 1,001,000 each.
      {"quads a frame", two_of("[-250, -250, 250, 249]"), two_of("[-250, -250, 250, 250]"),
       "m.toml:7:10: the model could draw 2002000 quads a frame with this placement, more than 2000000"},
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
