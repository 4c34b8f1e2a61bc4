#include "model/element_store.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include <new>
#include <type_traits>

namespace model {

namespace {

using Record = elements::TGLELEMENTBUILDING;
// Zero bytes are an empty record, and records are never destroyed one by
// one: mapped zero pages are records as they come.
static_assert(std::is_trivially_default_constructible_v<Record> && std::is_trivially_destructible_v<Record>);

}  // namespace

ElementStore::~ElementStore() {
  if (records_ != nullptr) munmap(records_, count_ * sizeof(Record));
}

bool ElementStore::make(size_t count) {
  Record* fresh = nullptr;
  if (count > 0) {
    void* pages = mmap(nullptr, count * sizeof(Record), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // Without memory the records there are stay as they were.
    if (pages == MAP_FAILED) return false;
    // A trivial constructor writes nothing: the pages stay unmapped until used.
    fresh = new (pages) Record[count];
  }
  if (records_ != nullptr) munmap(records_, count_ * sizeof(Record));
  records_ = fresh;
  count_ = count;
  return true;
}

bool ElementStore::resize(size_t count) {
  if (count == count_) return true;
  if (count_ == 0 || count == 0) return make(count);
  // The kernel moves the pages, keeps what they hold and maps zero pages
  // after them: nothing is copied.
  void* pages = mremap(records_, count_ * sizeof(Record), count * sizeof(Record), MREMAP_MAYMOVE);
  if (pages == MAP_FAILED) return false;
  records_ = static_cast<Record*>(pages);
  count_ = count;
  return true;
}

void ElementStore::renew(size_t i) {
  const uintptr_t from = reinterpret_cast<uintptr_t>(&records_[i]), to = from + sizeof(Record);
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t first = (from + page - 1) / page * page, last = to / page * page;
  // Whole pages are given back and read as zeros again; the ends they leave
  // are shared with the neighbours and zeroed by hand.
  if (first < last && madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) == 0) {
    std::memset(reinterpret_cast<void*>(from), 0, first - from);
    std::memset(reinterpret_cast<void*>(last), 0, to - last);
  } else {
    std::memset(reinterpret_cast<void*>(from), 0, sizeof(Record));
  }
}

}  // namespace model
