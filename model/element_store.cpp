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
  if (records_ != nullptr) munmap(records_, count_ * sizeof(Record));
  records_ = nullptr;
  count_ = 0;
  if (count == 0) return true;
  void* pages = mmap(nullptr, count * sizeof(Record), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                     -1, 0);
  if (pages == MAP_FAILED) return false;
  // A trivial constructor writes nothing: the pages stay unmapped until used.
  records_ = new (pages) Record[count];
  count_ = count;
  return true;
}

}  // namespace model
