// The platform's handles. Each kind is a type of its own, so that passing a
// window where a cursor is wanted does not compile; the value 0 of each, its
// default, means none. Where the Win32 shape takes any GDI object
// (delete_object, select_object) it takes a GdiObject, made explicitly from
// the kinds it accepts.
#pragma once

#include <cstdint>

namespace platform {

enum class WindowHandle : uint32_t {};
enum class DcHandle : uint32_t {};       // a window's device context, or a memory one
enum class ContextHandle : uint32_t {};  // a GL rendering context
enum class CursorHandle : uint32_t {};
enum class IconHandle : uint32_t {};
enum class BrushHandle : uint32_t {};
enum class BitmapHandle : uint32_t {};
enum class RegionHandle : uint32_t {};
enum class PaletteHandle : uint32_t {};
enum class MemoryHandle : uint32_t {};   // a movable memory block

// The number behind a handle, for tables and messages.
template <class H>
constexpr uint32_t raw(H handle) {
  return static_cast<uint32_t>(handle);
}

// A cursor serves as an icon, as in Win32, where the two are one kind.
constexpr IconHandle icon_of(CursorHandle cursor) { return IconHandle{raw(cursor)}; }

// A picture, region, palette or brush, as the calls that take any of them
// see it. A memory device context converts too: deleting one as an object
// frees it as delete_dc does.
class GdiObject {
 public:
  constexpr GdiObject() = default;
  constexpr explicit GdiObject(BitmapHandle h) : value_(raw(h)) {}
  constexpr explicit GdiObject(RegionHandle h) : value_(raw(h)) {}
  constexpr explicit GdiObject(PaletteHandle h) : value_(raw(h)) {}
  constexpr explicit GdiObject(BrushHandle h) : value_(raw(h)) {}
  constexpr explicit GdiObject(DcHandle h) : value_(raw(h)) {}
  constexpr explicit operator BitmapHandle() const { return BitmapHandle{value_}; }
  constexpr explicit operator RegionHandle() const { return RegionHandle{value_}; }
  constexpr uint32_t value() const { return value_; }
  friend constexpr bool operator==(GdiObject a, GdiObject b) { return a.value_ == b.value_; }

 private:
  uint32_t value_ = 0;
};

}  // namespace platform
