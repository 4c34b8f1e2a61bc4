// A model's frame allocates nothing.
#include <gtest/gtest.h>

#include <string>

#include "app/model_render.h"
#include "model/model_frame.h"
#include "modelli/window/gl_window.h"
#include "support/allocation_counter.h"
#include "support/gl_fake.h"
#include "support/image_fixtures.h"

namespace {

TEST(ModelFrame, AFrameOfAModelAllocatesNothing) {
  std::string error;
  ASSERT_TRUE(model::read_model_file(std::string(MODELS_DIR) + "/house.toml", model::CURRENT, error)) << error;
  ASSERT_TRUE(model::make_records());
  fixtures::Messages boxes;
  gl_fake::reset(false);
  scene::load_model_textures();
  window::WIDTH = 800;
  window::HEIGHT = 600;
  scene::draw_model();
  const size_t before = allocation_counter::count();
  scene::draw_model();
  EXPECT_EQ(allocation_counter::count(), before);
}

}  // namespace
