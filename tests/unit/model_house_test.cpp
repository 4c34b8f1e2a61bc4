// The house as a model file: models/house.toml makes exactly the GL calls
// the built-in house makes, at start-up and in each of the first frames.
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/cell_by_cell.h"
#include "app/model_textures.h"
#include "app/scene_composition.h"
#include "app/scene_textures.h"
#include "model/document.h"
#include "modelli/window/gl_window.h"
#include "support/gl_fake.h"
#include "support/image_fixtures.h"

namespace {

// The house's records as the program starts them: made anew, value
// initialised, which is the zero a static record starts as.
void empty_house() {
  for (elements::TGLELEMENTBUILDING* e : {&scene::BASE, &scene::POZZO, &scene::STAIRS}) std::construct_at(e);
  for (int i = 1; i <= 7; ++i) std::construct_at(&scene::PARETE[i]);
}

// The calls a run makes, one line each.
std::vector<std::string> recorded(const std::function<void()>& run) {
  gl_fake::reset();
  gl_fake::set_next_name(1);
  run();
  std::vector<std::string> lines;
  const std::string text = gl_fake::dump();
  for (size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
  }
  return lines;
}

// Where two records of calls part, or "" when they do not.
std::string first_difference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::string x = i < a.size() ? a[i] : "(nothing)", y = i < b.size() ? b[i] : "(nothing)";
    if (x != y) return "call " + std::to_string(i) + ": " + x + " against " + y;
  }
  return "";
}

TEST(ModelHouse, TheHouseFileMakesTheHousesCallsFrameForFrame) {
  std::string error;
  model::Document house(std::string(MODELS_DIR) + "/house.toml", model::Openings::BY_FRAMES);
  ASSERT_TRUE(house.load(error)) << error;
  window::WIDTH = 800;
  window::HEIGHT = 600;
  fixtures::Messages boxes;  // the TGA loader's complaint about a missing file

  // No texture file lies where either looks: the same names come out, empty.
  EXPECT_EQ(first_difference(recorded(scene::OPENGL_CREATELIST), recorded([&] { scene::load_model_textures(house); })),
            "");
  empty_house();
  for (int frame = 1; frame <= 3; ++frame) {
    const std::vector<std::string> calls = recorded(scene::OPENGL_DRAW);
    ASSERT_GT(calls.size(), 100000u);
    EXPECT_EQ(first_difference(calls, recorded([&] { scene::draw_cell_by_cell(house); })), "") << "frame " << frame;
  }
  // Other tests in this process expect the house as it starts.
  empty_house();
}

}  // namespace
