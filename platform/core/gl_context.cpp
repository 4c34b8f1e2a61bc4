// Pixel format, rendering contexts and buffer swap.
#include "internal.h"

namespace platform {

namespace {

// Set on every context handle, so none is ever empty.
constexpr uint32_t CONTEXT_TAG = 0x20000000;

ContextRecord* find_context(ContextHandle context) {
  for (ContextRecord& c : core().contexts)
    if (c.handle == context) return &c;
  return nullptr;
}

}  // namespace

void forget_native_window(NativeWindow native) {
  CoreState& s = core();
  for (ContextRecord& c : s.contexts) {
    if (c.window != native) continue;
    // A current context on a window going away is released first.
    if (c.handle == s.current_context) {
      port().make_current(native, nullptr);
      s.current_context = {};
    }
    // The record stays, but with window 0 make_current never matches it again; only delete_context
    // removes it.
    c.window = 0;
  }
}

int choose_pixel_format(DcHandle dc, const PixelFormatDescriptor& request) {
  if (native_of_dc(dc) == 0) return 0;
  // Only RGBA formats that support OpenGL are accepted.
  if (request.iPixelType != PFD_TYPE_RGBA || (request.dwFlags & PFD_SUPPORT_OPENGL) == 0) return 0;
  // The window already has the closest format there is: the one it was made with.
  return 1;
}

bool set_pixel_format(DcHandle dc, int format, const PixelFormatDescriptor& /*request*/) {
  // Only format 1, the one choose_pixel_format gives, is accepted.
  return native_of_dc(dc) != 0 && format == 1;
}

// A context here becomes current only through make_current, whatever the
// port does when it makes one.
ContextHandle create_context(DcHandle dc) {
  const NativeWindow native = native_of_dc(dc);
  if (native == 0) return {};
  const NativeContext context = port().create_context(native);
  if (context == nullptr) return {};
  // Releases whatever the port made current.
  port().make_current(native, nullptr);
  CoreState& s = core();
  s.contexts.push_back({ContextHandle{++s.last_context | CONTEXT_TAG}, context, native});
  return s.contexts.back().handle;
}

bool make_current(DcHandle dc, ContextHandle context) {
  CoreState& s = core();
  // An empty context releases the current one on that window.
  if (context == ContextHandle{}) {
    s.current_context = {};
    return port().make_current(native_of_dc(dc), nullptr);
  }
  ContextRecord* c = find_context(context);
  const NativeWindow native = native_of_dc(dc);
  // A context works only on the window it was created for.
  if (c == nullptr || native == 0 || c->window != native) return false;
  if (!port().make_current(native, c->native)) return false;
  s.current_context = context;
  return true;
}

bool delete_context(ContextHandle context) {
  CoreState& s = core();
  for (auto it = s.contexts.begin(); it != s.contexts.end(); ++it) {
    if (it->handle != context) continue;
    if (context == s.current_context) s.current_context = {};
    port().delete_context(it->native);
    s.contexts.erase(it);
    return true;
  }
  return false;
}

void* get_proc_address(const char* name) {
  CoreState& s = core();
  // No entry points without a current context.
  if (s.current_context == ContextHandle{}) return nullptr;
  const GlLookup lookup = s.gl_lookup != nullptr ? s.gl_lookup : port().gl_proc;
  return lookup(name);
}

bool swap_buffers(DcHandle dc) {
  const NativeWindow native = native_of_dc(dc);
  if (native == 0) return false;
  // Child windows are drawn over the picture just before the swap, so they show above it.
  composite_children(window_of_dc(dc)->handle);
  port().swap(native);
  return true;
}

}  // namespace platform
