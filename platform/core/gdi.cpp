// Pictures, memory device contexts, bit-block transfer, palettes, regions
// and movable memory blocks.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "internal.h"

namespace platform {

namespace {

// Set on every object handle, while memory block handles carry BLOCK_TAG, so handles counted out
// by the two counters are told apart; since the bit is always set, 0 is never an object key.
constexpr uint32_t OBJECT_TAG = 0x08000000;
constexpr uint32_t BLOCK_TAG = 0x04000000;

// The object behind a handle's number, when it is of this kind.
GdiRecord* find(uint32_t h, GdiRecord::Kind kind) {
  // Returns null both for an unknown handle and for one of another kind, so a palette handle
  // passed where a context is wanted fails like a missing one.
  std::map<uint32_t, GdiRecord>& objects = core().objects;
  const auto it = objects.find(h);
  return it != objects.end() && it->second.kind == kind ? &it->second : nullptr;
}

uint32_t keep(GdiRecord object) {
  // The counter only grows, so handles are not reused; the record is moved into the shared map and
  // reached afterwards only through the handle.
  const uint32_t h = ++core().last_object | OBJECT_TAG;
  core().objects.emplace(h, std::move(object));
  return h;
}

// The picture selected into a memory context, or null.
Picture* picture_of(DcHandle dc) {
  GdiRecord* context = find(raw(dc), GdiRecord::CONTEXT);
  if (context == nullptr) return nullptr;
  // A context with nothing selected holds an empty handle, which find never matches, so the result
  // is null.
  GdiRecord* picture = find(raw(context->context.picture), GdiRecord::PICTURE);
  return picture != nullptr ? &picture->picture : nullptr;
}

// A pixel as blue, green, red in the low three bytes; (x, y) from the top left.
uint32_t pixel_at(const Picture& p, int32_t x, int32_t y) {
  // Rows are kept bottom up: with height 4 and stride 12, y = 1 starts at byte (4 - 1 - 1) * 12 =
  // 24.
  const uint8_t* at = &p.pixels[static_cast<size_t>(p.height - 1 - y) * p.stride];
  if (p.bits == 8) {
    const uint8_t index = at[x];
    // An index past the colour table reads as black.
    if (index >= p.colours.size()) return 0;
    const RgbQuad& c = p.colours[index];
    return c.rgbBlue | c.rgbGreen << 8 | c.rgbRed << 16;
  }
  // At 24 and 32 bits the first three bytes are blue, green and red; a 32-bit pixel's fourth byte
  // is not read.
  const uint8_t* px = at + static_cast<size_t>(x) * (p.bits / 8);
  return px[0] | px[1] << 8 | px[2] << 16;
}

void set_pixel(Picture& p, int32_t x, int32_t y, uint32_t bgr) {
  // Reached only for 24 and 32 bit pictures, since bit_blt skips 8 bit targets; the fourth byte of
  // a 32-bit pixel is written as 0.
  uint8_t* px = &p.pixels[static_cast<size_t>(p.height - 1 - y) * p.stride + static_cast<size_t>(x) * (p.bits / 8)];
  px[0] = bgr & 0xFF;
  px[1] = (bgr >> 8) & 0xFF;
  px[2] = (bgr >> 16) & 0xFF;
  if (p.bits == 32) px[3] = 0;
}

}  // namespace

BitmapHandle create_dib_section(DcHandle /*dc*/, const BitmapInfoHeader& h, void** bits) {
  // Cleared first so that every refusal below leaves the caller with null.
  if (bits != nullptr) *bits = nullptr;
  // Only single-plane uncompressed pictures; INT32_MIN is refused because its negation does not
  // fit.
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN || h.biPlanes != 1 || h.biCompression != 0)
    return {};
  if (h.biBitCount != 8 && h.biBitCount != 24 && h.biBitCount != 32) return {};
  // A negative (top-down) height only gives the row count; the rows are still laid out bottom up
  // as pixel_at reads them.
  const int64_t rows = h.biHeight < 0 ? -int64_t{h.biHeight} : h.biHeight;
  // Rows are padded to four bytes: width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12.
  const int64_t stride = (int64_t{h.biWidth} * h.biBitCount + 31) / 32 * 4;
  // Over 1 GiB is refused; 64-bit arithmetic keeps the product from overflowing.
  if (stride * rows > (int64_t{1} << 30)) return {};
  GdiRecord o{GdiRecord::PICTURE, {}, {}, {}, {}};
  o.picture = {h.biWidth, static_cast<int32_t>(rows), h.biBitCount, static_cast<int32_t>(stride),
               std::vector<uint8_t>(static_cast<size_t>(stride * rows), 0), {}};
  // Only 8 bit pictures get a table, 256 black entries; at other depths the colour table calls
  // return 0.
  if (h.biBitCount == 8) o.picture.colours.assign(256, RgbQuad{0, 0, 0, 0});
  const uint32_t handle = keep(std::move(o));
  // Taken from the record in the map after the move, so the pointer reaches the kept pixels, not
  // the moved-from local.
  if (bits != nullptr) *bits = core().objects[handle].picture.pixels.data();
  return BitmapHandle{handle};
}

int set_dib_color_table(DcHandle dc, int first, int count, const RgbQuad* colours) {
  Picture* p = picture_of(dc);
  if (p == nullptr || p->colours.empty() || first < 0 || count <= 0 || colours == nullptr) return 0;
  // Counts only entries from first to the table's end: first 250, count 10 touches 6; first at or
  // past 256 gives n of zero or less, and 0 is returned.
  const int n = std::min(count, static_cast<int>(p->colours.size()) - first);
  for (int i = 0; i < n; ++i) p->colours[first + i] = colours[i];
  return std::max(n, 0);
}

int get_dib_color_table(DcHandle dc, int first, int count, RgbQuad* colours) {
  Picture* p = picture_of(dc);
  if (p == nullptr || p->colours.empty() || first < 0 || count <= 0 || colours == nullptr) return 0;
  // Same clipping as set_dib_color_table.
  const int n = std::min(count, static_cast<int>(p->colours.size()) - first);
  for (int i = 0; i < n; ++i) colours[i] = p->colours[first + i];
  return std::max(n, 0);
}

bool get_object(BitmapHandle bitmap, Bitmap& d) {
  GdiRecord* o = find(raw(bitmap), GdiRecord::PICTURE);
  if (o == nullptr) return false;
  Picture& p = o->picture;
  // The pixel pointer aims at the picture's own storage; nothing is copied.
  d = {0, p.width, p.height, p.stride, 1, static_cast<uint16_t>(p.bits), p.pixels.data()};
  return true;
}

// The new context has neither a picture nor a palette selected.
DcHandle create_compatible_dc(DcHandle /*dc*/) { return DcHandle{keep(GdiRecord{GdiRecord::CONTEXT, {}, {}, {}, {}})}; }

GdiObject select_object(DcHandle dc, GdiObject object) {
  GdiRecord* context = find(raw(dc), GdiRecord::CONTEXT);
  // Only pictures can be selected; anything else returns an empty object and leaves the context as
  // it was.
  if (context == nullptr || find(object.value(), GdiRecord::PICTURE) == nullptr) return {};
  const BitmapHandle previous = context->context.picture;
  context->context.picture = static_cast<BitmapHandle>(object);
  // Returns the earlier picture, empty on the first selection, so the caller can select it back.
  return GdiObject(previous);
}

bool delete_object(GdiObject object) { return core().objects.erase(object.value()) == 1; }

// Only a context handle is removed here; other kinds return false.
bool delete_dc(DcHandle dc) { return find(raw(dc), GdiRecord::CONTEXT) != nullptr && core().objects.erase(raw(dc)) == 1; }

bool bit_blt(DcHandle to, int32_t x, int32_t y, int32_t width, int32_t height, DcHandle from, int32_t from_x,
             int32_t from_y, uint32_t operation) {
  const Picture* source = picture_of(from);
  // Only a plain copy is done; any other raster operation fails.
  if (source == nullptr || operation != SRCCOPY) return false;
  Picture* target = picture_of(to);
  WindowRecord* window = target == nullptr ? window_of_dc(to) : nullptr;
  // Without a memory picture, the target must be a window without a native window of its own, one
  // whose picture composite_children draws.
  if (target == nullptr && (window == nullptr || window->native != 0)) return false;
  const int32_t target_width = target != nullptr ? target->width : window->rect.right - window->rect.left;
  const int32_t target_height = target != nullptr ? target->height : window->rect.bottom - window->rect.top;
  // Each pixel is clipped against both source and target, so only the overlap is copied; a zero or
  // negative size copies nothing and still returns true.
  for (int32_t j = 0; j < height; ++j)
    for (int32_t i = 0; i < width; ++i) {
      const int32_t sx = from_x + i, sy = from_y + j, tx = x + i, ty = y + j;
      if (sx < 0 || sy < 0 || sx >= source->width || sy >= source->height) continue;
      if (tx < 0 || ty < 0 || tx >= target_width || ty >= target_height) continue;
      const uint32_t bgr = pixel_at(*source, sx, sy);
      if (target != nullptr) {
        if (target->bits != 8) set_pixel(*target, tx, ty, bgr);
      } else {
        // Window pictures are top down, one word a pixel, made opaque so the alpha test in
        // composite_children keeps them; the flag makes compose rebuild the picture.
        window->picture[static_cast<size_t>(ty) * target_width + tx] = bgr | 0xFF000000u;
        window->picture_changed = true;
      }
    }
  return true;
}

PaletteHandle create_halftone_palette(DcHandle /*dc*/) {
  // The 216 colours of a 6 x 6 x 6 cube, then greys: enough for any caller
  // that still asks, and nothing a true-colour screen needs.
  std::vector<PaletteEntry> entries;
  // r * 51 spans 0 to 255 in six steps.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        entries.push_back({static_cast<uint8_t>(r * 51), static_cast<uint8_t>(g * 51), static_cast<uint8_t>(b * 51), 0});
  while (entries.size() < 256) {
    // Entries 216 to 255 are 40 greys: 216 gives 0 and 255 gives 39 * 255 / 39 = 255.
    const auto v = static_cast<uint8_t>((entries.size() - 216) * 255 / 39);
    entries.push_back({v, v, v, 0});
  }
  GdiRecord o{GdiRecord::PALETTE, {}, {}, std::move(entries), {}};
  return PaletteHandle{keep(std::move(o))};
}

PaletteHandle create_palette(uint16_t count, const PaletteEntry* entries) {
  if (entries == nullptr || count == 0) return {};
  // The entries are copied, so the caller's array need not outlive the call.
  GdiRecord o{GdiRecord::PALETTE, {}, {}, std::vector<PaletteEntry>(entries, entries + count), {}};
  return PaletteHandle{keep(std::move(o))};
}

bool get_palette_entries(PaletteHandle palette, uint16_t& count, const PaletteEntry*& entries) {
  GdiRecord* o = find(raw(palette), GdiRecord::PALETTE);
  if (o == nullptr) return false;
  count = static_cast<uint16_t>(o->entries.size());
  // Points into the kept vector; it no longer holds once the palette is deleted.
  entries = o->entries.data();
  return true;
}

PaletteHandle select_palette(DcHandle dc, PaletteHandle palette, bool /*force_background*/) {
  GdiRecord* context = find(raw(dc), GdiRecord::CONTEXT);
  if (context == nullptr) return {};
  const PaletteHandle previous = context->context.palette;
  // The palette is only recorded; no colour mapping follows from it.
  context->context.palette = palette;
  return previous;
}

unsigned realize_palette(DcHandle dc) { return find(raw(dc), GdiRecord::CONTEXT) != nullptr ? 0 : ~0u; }

RegionHandle ext_create_region(const void* /*transform*/, uint32_t size, const void* data) {
  if (data == nullptr || size < sizeof(RgnDataHeader)) return {};
  RgnDataHeader header;
  // Copied out with memcpy, so data need not be aligned for the header.
  std::memcpy(&header, data, sizeof header);
  // nCount is compared by division against the room after the header, so the size cannot overflow.
  if (header.iType != RDH_RECTANGLES || header.nCount > (size - sizeof header) / sizeof(Rect)) return {};
  GdiRecord o{GdiRecord::REGION, {}, {}, {}, std::vector<Rect>(header.nCount)};
  if (header.nCount > 0)
    std::memcpy(o.rects.data(), static_cast<const uint8_t*>(data) + sizeof header, header.nCount * sizeof(Rect));
  return RegionHandle{keep(std::move(o))};
}

int combine_rgn(RegionHandle destination, RegionHandle a, RegionHandle b, int mode) {
  GdiRecord* d = find(raw(destination), GdiRecord::REGION);
  GdiRecord* first = find(raw(a), GdiRecord::REGION);
  GdiRecord* second = find(raw(b), GdiRecord::REGION);
  // Only union is done.
  if (d == nullptr || first == nullptr || second == nullptr || mode != RGN_OR) return 0;
  // Built in a copy, so destination may also be a or b; overlapping rectangles are kept as they
  // are, which region_contains does not mind.
  std::vector<Rect> united = first->rects;
  united.insert(united.end(), second->rects.begin(), second->rects.end());
  d->rects = std::move(united);
  return d->rects.empty() ? 1 : 3;  // NULLREGION, COMPLEXREGION
}

bool region_contains(RegionHandle region, int32_t x, int32_t y) {
  GdiRecord* r = find(raw(region), GdiRecord::REGION);
  if (r == nullptr) return false;
  for (const Rect& rect : r->rects)
    if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) return true;
  return false;
}

bool pt_in_region(RegionHandle region, int32_t x, int32_t y) { return region_contains(region, x, y); }

bool get_region_rects(RegionHandle region, std::vector<Rect>& rects) {
  GdiRecord* r = find(raw(region), GdiRecord::REGION);
  if (r == nullptr) return false;
  rects = r->rects;
  return true;
}

MemoryHandle global_alloc(uint32_t /*flags*/, size_t size) {
  // Zero-filled; a zero size still asks for one byte.
  void* memory = std::calloc(1, size == 0 ? 1 : size);
  if (memory == nullptr) return {};
  const MemoryHandle h{++core().last_block | BLOCK_TAG};
  core().blocks[h] = memory;
  return h;
}

void* global_lock(MemoryHandle block) {
  const auto it = core().blocks.find(block);
  return it != core().blocks.end() ? it->second : nullptr;
}

// Blocks never move between lock and unlock, so unlocking only checks that the handle is known.
bool global_unlock(MemoryHandle block) { return core().blocks.count(block) == 1; }

MemoryHandle global_realloc(MemoryHandle block, size_t size, uint32_t /*flags*/) {
  const auto it = core().blocks.find(block);
  if (it == core().blocks.end()) return {};
  // The block may move, but the handle stays the same; a new lock returns the new address.
  void* grown = std::realloc(it->second, size == 0 ? 1 : size);
  if (grown == nullptr) return {};  // the old block stays as it was
  it->second = grown;
  return block;
}

MemoryHandle global_free(MemoryHandle block) {
  std::map<MemoryHandle, void*>& blocks = core().blocks;
  const auto it = blocks.find(block);
  // An unknown handle comes back as it was; a freed one returns empty.
  if (it == blocks.end()) return block;
  std::free(it->second);
  blocks.erase(it);
  return {};
}

}  // namespace platform
