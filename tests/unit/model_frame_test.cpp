// A model's frame allocates nothing.
#include <gtest/gtest.h>

#include <string>

#include "app/cell_by_cell.h"
#include "app/model_textures.h"
#include "model/document.h"
#include "modelli/window/gl_window.h"
#include "support/allocation_counter.h"
#include "support/gl_fake.h"
#include "support/image_fixtures.h"

namespace {

TEST(ModelFrame, AFrameOfAModelAllocatesNothing) {
  std::string error;
  model::Document house(std::string(MODELS_DIR) + "/house.toml");
  ASSERT_TRUE(house.load(error)) << error;
  fixtures::Messages boxes;
  gl_fake::reset(false);
  scene::load_model_textures(house);
  window::WIDTH = 800;
  window::HEIGHT = 600;
  // The first frame may set up storage it keeps; only the second, drawn from the same state, is
  // counted, and it must allocate nothing.
  scene::draw_cell_by_cell(house);
  const size_t before = allocation_counter::count();
  scene::draw_cell_by_cell(house);
  EXPECT_EQ(allocation_counter::count(), before);
}

}  // namespace
