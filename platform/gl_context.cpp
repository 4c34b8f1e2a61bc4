// Pixel format, rendering contexts and buffer swap.
#include <vector>

#include "internal.h"

namespace platform {

namespace {

struct GlConfig {
  int alpha, depth, stencil, accum;
};

// Deepest first. Mesa offers no 32-bit depth or stencil and no auxiliary
// buffers, so a request for them gets the closest of these instead of a
// refusal.
constexpr GlConfig CONFIGS[] = {
    {8, 24, 8, 16}, {8, 24, 8, 0}, {0, 24, 8, 0}, {0, 24, 0, 0}, {0, 16, 0, 0}, {0, 0, 0, 0},
};

struct ContextRecord {
  Handle handle;
  SDL_GLContext native;
  SDL_Window* window;
};

std::vector<ContextRecord> contexts;
Handle last_context = 0;
Handle current_context = 0;
constexpr Handle CONTEXT_TAG = 0x20000000;

ContextRecord* find_context(Handle context) {
  for (ContextRecord& c : contexts)
    if (c.handle == context) return &c;
  return nullptr;
}

void apply(const GlConfig& config) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, config.alpha);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, config.depth);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, config.stencil);
  for (SDL_GLattr a : {SDL_GL_ACCUM_RED_SIZE, SDL_GL_ACCUM_GREEN_SIZE, SDL_GL_ACCUM_BLUE_SIZE, SDL_GL_ACCUM_ALPHA_SIZE})
    SDL_GL_SetAttribute(a, config.accum);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

SDL_Window* create_native_gl_window(const char* title, int x, int y, int width, int height, uint32_t flags) {
  for (const GlConfig& config : CONFIGS) {
    apply(config);
    SDL_Window* native = SDL_CreateWindow(title, x, y, width, height, flags | SDL_WINDOW_OPENGL);
    if (native != nullptr) return native;
  }
  return nullptr;
}

void forget_native_window(SDL_Window* native) {
  for (ContextRecord& c : contexts) {
    if (c.window != native) continue;
    if (c.handle == current_context) {
      SDL_GL_MakeCurrent(native, nullptr);
      current_context = 0;
    }
    c.window = nullptr;
  }
}

int choose_pixel_format(Handle dc, const PixelFormatDescriptor& request) {
  if (native_of_dc(dc) == nullptr) return 0;
  if (request.iPixelType != PFD_TYPE_RGBA || (request.dwFlags & PFD_SUPPORT_OPENGL) == 0) return 0;
  // The window already has the closest format there is: the one it was made with.
  return 1;
}

bool set_pixel_format(Handle dc, int format, const PixelFormatDescriptor& /*request*/) {
  return native_of_dc(dc) != nullptr && format == 1;
}

Handle create_context(Handle dc) {
  SDL_Window* native = native_of_dc(dc);
  if (native == nullptr) return 0;
  SDL_GLContext context = SDL_GL_CreateContext(native);
  if (context == nullptr) return 0;
  // Creating a context makes it current in SDL; a context here becomes
  // current only through make_current.
  SDL_GL_MakeCurrent(native, nullptr);
  contexts.push_back({++last_context | CONTEXT_TAG, context, native});
  return contexts.back().handle;
}

bool make_current(Handle dc, Handle context) {
  if (context == 0) {
    current_context = 0;
    return SDL_GL_MakeCurrent(native_of_dc(dc), nullptr) == 0;
  }
  ContextRecord* c = find_context(context);
  SDL_Window* native = native_of_dc(dc);
  if (c == nullptr || native == nullptr || c->window != native) return false;
  if (SDL_GL_MakeCurrent(native, c->native) != 0) return false;
  current_context = context;
  return true;
}

bool delete_context(Handle context) {
  for (auto it = contexts.begin(); it != contexts.end(); ++it) {
    if (it->handle != context) continue;
    if (context == current_context) current_context = 0;
    SDL_GL_DeleteContext(it->native);
    contexts.erase(it);
    return true;
  }
  return false;
}

bool swap_buffers(Handle dc) {
  SDL_Window* native = native_of_dc(dc);
  if (native == nullptr) return false;
  composite_children(window_of_dc(dc)->handle);
  SDL_GL_SwapWindow(native);
  // Offscreen nothing waits for a display, so frames would pile up in the
  // renderer, each holding its memory; wait for the frame as a display would.
  if (headless_video()) {
    using Finish = void (*)();
    static const auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
    if (finish != nullptr) finish();
  }
  return true;
}

}  // namespace platform
