// The compositor against the recording GL: it uses every entry point it
// needs or none, and stays within the stack depths GL guarantees (the
// projection stack is only two deep).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "internal.h"
#include "modelli/platform/gdi.h"
#include "modelli/window/gl_window.h"
#include "window/test_window.h"
#include "support/gl_fake.h"

namespace {

const char* missing = nullptr;  // the entry point the lookup pretends not to have

void* fake_lookup(const char* name) {
  if (missing != nullptr && std::strcmp(name, missing) == 0) return nullptr;
  const struct {
    const char* name;
    void* function;
  } table[] = {
      {"glPushAttrib", reinterpret_cast<void*>(&glPushAttrib)},
      {"glPopAttrib", reinterpret_cast<void*>(&glPopAttrib)},
      {"glPushClientAttrib", reinterpret_cast<void*>(&glPushClientAttrib)},
      {"glPopClientAttrib", reinterpret_cast<void*>(&glPopClientAttrib)},
      {"glGetDoublev", reinterpret_cast<void*>(&glGetDoublev)},
      {"glMatrixMode", reinterpret_cast<void*>(&glMatrixMode)},
      {"glLoadMatrixd", reinterpret_cast<void*>(&glLoadMatrixd)},
      {"glPushMatrix", reinterpret_cast<void*>(&glPushMatrix)},
      {"glPopMatrix", reinterpret_cast<void*>(&glPopMatrix)},
      {"glDisable", reinterpret_cast<void*>(&glDisable)},
      {"glEnable", reinterpret_cast<void*>(&glEnable)},
      {"glAlphaFunc", reinterpret_cast<void*>(&glAlphaFunc)},
      {"glPixelStorei", reinterpret_cast<void*>(&glPixelStorei)},
      {"glPixelZoom", reinterpret_cast<void*>(&glPixelZoom)},
      {"glViewport", reinterpret_cast<void*>(&glViewport)},
      {"glLoadIdentity", reinterpret_cast<void*>(&glLoadIdentity)},
      {"glOrtho", reinterpret_cast<void*>(&glOrtho)},
      {"glRasterPos2i", reinterpret_cast<void*>(&glRasterPos2i)},
      {"glBitmap", reinterpret_cast<void*>(&glBitmap)},
      {"glDrawPixels", reinterpret_cast<void*>(&glDrawPixels)},
  };
  for (const auto& e : table)
    if (std::strcmp(name, e.name) == 0) return e.function;
  return nullptr;
}

TEST(Compositor, UsesEveryEntryPointOrNoneWithinTheStackDepths) {
  const platform::WindowHandle status = platform::create_status_window(platform::WS_VISIBLE, "bar", window::HWINDOW, 7);
  ASSERT_NE(platform::raw(status), 0u);
  const platform::GlLookup sdl = platform::set_gl_lookup(fake_lookup);

  // One entry point missing: nothing is drawn, and GL is left alone.
  missing = "glDrawPixels";
  gl_fake::reset();
  platform::composite_children(window::HWINDOW);
  EXPECT_TRUE(gl_fake::calls().empty()) << gl_fake::dump();

  missing = nullptr;
  platform::set_gl_lookup(fake_lookup);
  gl_fake::reset();
  platform::composite_children(window::HWINDOW);
  EXPECT_EQ(gl_fake::count("glDrawPixels"), 1u) << gl_fake::dump();
  // Never a push of the projection matrix; every stack back where it was.
  EXPECT_EQ(gl_fake::count("glPushMatrix"), 0u);
  EXPECT_EQ(gl_fake::count("glPushAttrib"), gl_fake::count("glPopAttrib"));
  EXPECT_EQ(gl_fake::count("glPushClientAttrib"), gl_fake::count("glPopClientAttrib"));
  EXPECT_LE(gl_fake::count("glPushAttrib"), 1u);
  EXPECT_EQ(gl_fake::count("glGetDoublev"), 2u) << "both matrices kept";
  EXPECT_EQ(gl_fake::count("glLoadMatrixd"), 2u) << "both matrices given back";

  platform::set_gl_lookup(sdl);
  platform::destroy_window(status);
  test_window::drain();
}

}  // namespace
