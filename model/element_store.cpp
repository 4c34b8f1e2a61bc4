#include "model/element_store.h"

#include <sys/mman.h>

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

}  // namespace model
