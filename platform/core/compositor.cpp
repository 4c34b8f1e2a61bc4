// Child windows laid over the GL picture at buffer swap, with the GL state
// they touch saved and restored: attributes, both matrices, viewport, bound
// texture and unpack alignment. The matrices are read and loaded back, not
// pushed: the projection stack is guaranteed only two deep, and the picture
// under the children may be using both.
#include <map>
#include <vector>

#include "internal.h"

namespace platform {

namespace {

// Looks an entry point up; false when there is none.
template <class F>
bool look_up(F& f, const char* name) {
  const GlLookup lookup = core().gl_lookup != nullptr ? core().gl_lookup : port().gl_proc;
  f = reinterpret_cast<F>(lookup(name));
  return f != nullptr;
}

// Every entry point, or none: a frame is composed whole or not at all.
const GlCalls* gl() {
  CoreState& s = core();
  if (!s.gl_ready) {
    GlCalls& t = s.gl;
    s.gl_ready = look_up(t.PushAttrib, "glPushAttrib") && look_up(t.PopAttrib, "glPopAttrib") &&
                 look_up(t.PushClientAttrib, "glPushClientAttrib") && look_up(t.PopClientAttrib, "glPopClientAttrib") &&
                 look_up(t.GetDoublev, "glGetDoublev") && look_up(t.MatrixMode, "glMatrixMode") &&
                 look_up(t.LoadMatrixd, "glLoadMatrixd") && look_up(t.Disable, "glDisable") &&
                 look_up(t.Enable, "glEnable") && look_up(t.AlphaFunc, "glAlphaFunc") &&
                 look_up(t.PixelStorei, "glPixelStorei") && look_up(t.PixelZoom, "glPixelZoom") &&
                 look_up(t.Viewport, "glViewport") && look_up(t.LoadIdentity, "glLoadIdentity") &&
                 look_up(t.Ortho, "glOrtho") && look_up(t.RasterPos2i, "glRasterPos2i") &&
                 look_up(t.Bitmap, "glBitmap") && look_up(t.DrawPixels, "glDrawPixels");
  }
  return s.gl_ready ? &s.gl : nullptr;
}

// The GL names used, so that nothing here includes GL.
constexpr unsigned ALL_ATTRIB_BITS = 0x000FFFFF, CLIENT_ALL_ATTRIB_BITS = 0xFFFFFFFF;
constexpr unsigned PROJECTION = 0x1701, MODELVIEW = 0x1700;
constexpr unsigned PROJECTION_MATRIX = 0x0BA7, MODELVIEW_MATRIX = 0x0BA6;
constexpr unsigned LIGHTING = 0x0B50, DEPTH_TEST = 0x0B71, TEXTURE_2D = 0x0DE1, CULL_FACE = 0x0B44, BLEND = 0x0BE2,
                   FOG = 0x0B60, ALPHA_TEST = 0x0BC0, SCISSOR_TEST = 0x0C11, STENCIL_TEST = 0x0B90;
constexpr unsigned GREATER = 0x0204, BGRA = 0x80E1, UNSIGNED_BYTE = 0x1401;
constexpr unsigned UNPACK_ALIGNMENT = 0x0CF5, UNPACK_ROW_LENGTH = 0x0CF2, UNPACK_SKIP_ROWS = 0x0CF3,
                   UNPACK_SKIP_PIXELS = 0x0CF4;

void compose(WindowRecord& w) {
  const int32_t width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
  std::vector<uint32_t>& out = core().composed[w.handle];
  out.resize(static_cast<size_t>(width) * height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint32_t px = w.picture[static_cast<size_t>(y) * width + x];
      if (w.region != RegionHandle{} && !region_contains(w.region, x, y)) px = 0;
      out[static_cast<size_t>(height - 1 - y) * width + x] = px;
    }
  w.picture_changed = false;
}

}  // namespace

void composite_children(WindowHandle window) {
  WindowRecord* top = find_window(window);
  if (top == nullptr || top->native == 0) return;
  bool any = false;
  for_each_child(window, [&](WindowRecord&) { any = true; });
  if (!any) return;
  const GlCalls* g = gl();
  if (g == nullptr) return;
  int32_t width = 0, height = 0;
  port().drawable_size(top->native, width, height);

  // The attributes keep the matrix mode; the matrices are kept by hand.
  double projection[16], modelview[16];
  g->GetDoublev(PROJECTION_MATRIX, projection);
  g->GetDoublev(MODELVIEW_MATRIX, modelview);
  g->PushAttrib(ALL_ATTRIB_BITS);
  g->PushClientAttrib(CLIENT_ALL_ATTRIB_BITS);
  for (unsigned cap : {LIGHTING, DEPTH_TEST, TEXTURE_2D, CULL_FACE, BLEND, FOG, SCISSOR_TEST, STENCIL_TEST})
    g->Disable(cap);
  g->Enable(ALPHA_TEST);
  g->AlphaFunc(GREATER, 0.5f);
  g->PixelStorei(UNPACK_ALIGNMENT, 4);
  g->PixelStorei(UNPACK_ROW_LENGTH, 0);
  g->PixelStorei(UNPACK_SKIP_ROWS, 0);
  g->PixelStorei(UNPACK_SKIP_PIXELS, 0);
  g->PixelZoom(1, 1);
  g->Viewport(0, 0, width, height);
  // One unit a pixel, origin at the bottom left, so that the raster position
  // can start at a corner that is always visible.
  g->MatrixMode(PROJECTION);
  g->LoadIdentity();
  g->Ortho(0, width, 0, height, -1, 1);
  g->MatrixMode(MODELVIEW);
  g->LoadIdentity();
  for_each_child(window, [&](WindowRecord& w) {
    const int32_t w_width = w.rect.right - w.rect.left, w_height = w.rect.bottom - w.rect.top;
    if (w_width <= 0 || w_height <= 0) return;
    std::map<WindowHandle, std::vector<uint32_t>>& composed = core().composed;
    if (w.picture_changed || composed.find(w.handle) == composed.end()) compose(w);
    // An empty bitmap moves the raster position anywhere, off the picture
    // too, where a raster position set there would be refused. OpenGL 1.1 has
    // this; glWindowPos came later. Window positions count from the bottom
    // left; ours from the top left.
    g->RasterPos2i(0, 0);
    g->Bitmap(0, 0, 0, 0, static_cast<float>(w.rect.left), static_cast<float>(height - w.rect.bottom), nullptr);
    g->DrawPixels(w_width, w_height, BGRA, UNSIGNED_BYTE, composed[w.handle].data());
  });
  g->MatrixMode(PROJECTION);
  g->LoadMatrixd(projection);
  g->MatrixMode(MODELVIEW);
  g->LoadMatrixd(modelview);
  g->PopClientAttrib();
  g->PopAttrib();
}

GlLookup set_gl_lookup(GlLookup lookup) {
  CoreState& s = core();
  const GlLookup previous = s.gl_lookup;
  s.gl_lookup = lookup;
  s.gl_ready = false;
  return previous;
}

}  // namespace platform
