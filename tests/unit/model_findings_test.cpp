// What the model reader finds: every error of a file, not only the first,
// and warnings, with their positions, for what loads but is almost surely
// wrong. The models that ship have none.
#include <gtest/gtest.h>

#include <string>

#include "model/model_file.h"

namespace {

std::string wall(const std::string& bounds, const std::string& edits) {
  return "format = 1\n[[placement]]\nelement = \"WALL\"\nbounds = " + bounds + "\nedits = [" + edits + "]\n";
}

// A texture's declaration, three lines.
std::string texture(const std::string& name) {
  return "[[texture]]\nname = \"" + name + "\"\nfile = \"" + name + ".bmp\"\n";
}

// Every case must load, so a warning never makes the read fail; each case expects at most one
// warning.
TEST(ModelFindings, WarningsSayWhereAndWhy) {
  const struct {
    const char* what;
    std::string text;
    const char* warning;  // "" for none
  } cases[] = {
      {"inverted bounds", wall("[5, 5, -5, -5]", ""), "m.toml:4:10: warning: 'bounds' are inverted (MINX above MAXX)"},
      {"inverted rows", wall("[-5, 5, 5, -5]", ""), "m.toml:4:10: warning: 'bounds' are inverted (MINY above MAXY)"},
      {"a door off the element", wall("[-5, -5, 5, 5]", "{ door = [20, 0] }"),
       "m.toml:5:10: warning: 'door' at (20, 0) lies outside the bounds of every placement of 'WALL'"},
      {"a door reaching into the element", wall("[-5, -5, 5, 5]", "{ door = [5, 10] }"), ""},
      {"an opening off the element", wall("[-5, -5, 5, 5]", "{ opening = [6, -5, 9, 5] }"),
       "m.toml:5:10: warning: 'opening' at (6, -5) lies outside the bounds of every placement of 'WALL'"},
      {"an opening reaching into the element", wall("[-5, -5, 5, 5]", "{ opening = [5, -9, 9, -5] }"), ""},
      {"an octagon touching the edge", wall("[-5, -5, 5, 5]", "{ octagon = [6, 6] }"), ""},
      {"a stair one row past the edge", wall("[-1, -17, 2, 0]", "{ stair = [0, -18, 9.0, 8.0] }"),
       "m.toml:5:10: warning: 'stair' at (0, -18) lies outside"},
      {"inside another placement of the element",
       wall("[-5, -5, 5, 5]", "{ remove = [20, 20] }") +
           "[[placement]]\nelement = \"WALL\"\nbounds = [18, 18, 22, 22]\n",
       ""},
      {"a view rotation about no axis", "format = 1\n[view]\nrotate = [45, 0, 0, 0]\n",
       "m.toml:3:10: warning: 'rotate' has no axis (0, 0, 0)"},
      {"no angle, no axis", "format = 1\n[view]\nrotate = [0, 0, 0, 0]\n", ""},
      {"a step rotating about no axis",
       "format = 1\n[[placement]]\nelement = \"E\"\nbounds = [0, 0, 1, 1]\ntransform = [{ rotate = [90, 0, 0, 0] }]\n",
       "m.toml:5:25: warning: 'rotate' has no axis"},
      {"a view past the far plane", wall("[-5, -5, 5, 5]", "") + "[view]\ntranslate = [0.0, 0.0, -500.0]\n",
       "m.toml:7:13: warning: the whole model lies beyond the far plane"},
      {"a view behind the model", wall("[-5, -5, 5, 5]", "") + "[view]\ntranslate = [0.0, 0.0, 50.0]\n",
       "m.toml:7:13: warning: the whole model lies behind the camera"},
      {"a placement far to the side",
       wall("[-5, -5, 5, 5]", "") + "transform = [{ translate = [5000.0, 0.0, -30.0] }]\n",
       "m.toml:1:1: warning: the whole model lies right of the picture"},
      {"a placement far above a level view",
       wall("[-5, -5, 5, 5]", "") +
           "transform = [{ translate = [0.0, 900.0, 0.0] }]\n[view]\nrotate = [0.0, 1.0, 0.0, 0.0]\n",
       "m.toml:1:1: warning: the whole model lies above the picture"},
      {"one placement in sight, one not",
       wall("[-5, -5, 5, 5]", "") + "[[placement]]\nelement = \"B\"\nbounds = [0, 0, 1, 1]\n"
                                    "transform = [{ translate = [5000.0, 0.0, -30.0] }]\n",
       ""},
      {"a view scaled to nothing", wall("[-5, -5, 5, 5]", "") + "[view]\nscale = [0.0, 0.0, 0.5]\n",
       "m.toml:7:9: warning: the view's scale flattens the whole model onto a line or a point"},
      {"a view flattened edge-on", wall("[-5, -5, 5, 5]", "") + "[view]\nscale = [0.0, 0.5, 0.5]\n",
       "m.toml:7:9: warning: the view's scale flattens the whole model into a plane"},
      {"a view flattened, seen from above", wall("[-5, -5, 5, 5]", "") + "[view]\nscale = [0.5, 0.0, 0.5]\n", ""},
      {"the house's own view", wall("[-5, -5, 5, 5]", ""), ""},
      {"the first three textures, for walls and floors", "format = 1\n" + texture("a") + texture("b") + texture("c"),
       ""},
      {"a texture never used", "format = 1\n" + texture("a") + texture("b") + texture("c") + texture("stone"),
       "m.toml:13:8: warning: texture 'stone' is never used"},
  };
  for (const auto& c : cases) {
    model::Model m;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(model::read_model_text(c.text, "m.toml", m, error, &warnings)) << c.what << ": " << error;
    // The streamed warnings[0] is evaluated only when the expectation fails, that is only when the
    // list is not empty.
    if (*c.warning == '\0') {
      EXPECT_TRUE(warnings.empty()) << c.what << ": " << warnings[0];
    } else {
      ASSERT_EQ(warnings.size(), 1u) << c.what;
      // rfind at position 0 is a prefix test, so a case may give just the start of its warning, as
      // the stair case does with "lies outside".
      EXPECT_EQ(warnings[0].rfind(c.warning, 0), 0u) << c.what << ": " << warnings[0];
    }
  }
}

// check_model_text keeps going past each bad entry and collects every error; the valid remove edit
// between the door and the unknown key adds none.
TEST(ModelFindings, EveryBrokenEntryIsAnErrorInTheFilesOrder) {
  const std::string text =
      "format = 1\n"
      "storey_height = 2.5\nstorey_base = 1e9\ncut_height = 0\n"
      "[[placement]]\nelement = \"E\"\nbounds = [0, 0, 300, 1]\n"
      "[[texture]]\nname = \"a\"\nfile = 4\n"
      "[view]\ntranslate = 3\n"
      "[[placement]]\nelement = \"F\"\nbounds = [0, 0, 1, 1]\nedits = [{ door = [0, 300] }, { remove = [1, 1] }, { nope = 1 }]\n";
  model::Model m;
  model::Findings found;
  EXPECT_FALSE(model::check_model_text(text, "m.toml", m, found));
  std::vector<std::string> lines;
  for (const model::Finding& e : found.errors) lines.push_back(e.text());
  // Columns point at the offending value: "storey_height = " is 16 characters, so 2:17, and in
  // "bounds = [0, 0, 300, 1]" the 300 starts at column 17.
  const std::vector<std::string> expected = {
      "m.toml:2:17: 'storey_height' must be a whole number of steps from 1 to 250",
      "m.toml:3:15: 'storey_base' must lie between -10000 and 10000",
      "m.toml:4:14: 'cut_height' must be above 0 and at most 250 steps",
      "m.toml:7:17: 'bounds' reaches off the lattice: it must lie in -250..250",
      "m.toml:10:8: 'file' must be a file name",
      "m.toml:12:13: 'translate' must be an array of 3 numbers",
      "m.toml:16:23: 'door' reaches off the lattice: it must lie in -245..250",
      "m.toml:16:54: unknown key 'nope' in an edit",
  };
  // Comparing whole vectors checks the order as well as that no error is missing or extra.
  EXPECT_EQ(lines, expected);
  // A syntax error is the one error: nothing after it can be trusted.
  EXPECT_FALSE(model::check_model_text("format = 1\n[view\ntranslate = 3\n", "m.toml", m, found));
  ASSERT_EQ(found.errors.size(), 1u);
  EXPECT_EQ(found.errors[0].at, "m.toml:2:6");
}

// MODELS_DIR names the directory of the shipped models; each must load and give no warnings at
// all.
TEST(ModelFindings, TheShippedModelsHaveNoWarnings) {
  for (const char* name : {"house.toml", "arcade.toml", "tower.toml"}) {
    model::Model m;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(model::read_model_file(std::string(MODELS_DIR) + "/" + name, m, error, &warnings)) << error;
    EXPECT_TRUE(warnings.empty()) << name << ": " << warnings[0];
  }
}

}  // namespace
