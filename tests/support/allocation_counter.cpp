/*
 * Replaces the global operator new and delete forms so that every allocation through them,
 * throwing or nothrow, single or array, adds one to a counter that count() reports. Memory comes
 * from malloc and goes back through free, so every delete form here must pair with these news.
 */
#include "support/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {

size_t allocations = 0;

void* allocate(std::size_t size) {
  ++allocations;
  // A zero-size request asks malloc for one byte, so new still returns a non-null pointer; a null
  // from malloc becomes std::bad_alloc.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

namespace allocation_counter {

size_t count() { return allocations; }

}  // namespace allocation_counter

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The standard library's temporary buffers (stable_sort's) ask without throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
// Forwards to the single-object nothrow form, so an array allocation counts once.
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
