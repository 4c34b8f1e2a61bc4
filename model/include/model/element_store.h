// Element records for a model: each is 7 MB, so they are mapped from the
// system zeroed on demand. A record costs memory only for the pages a model
// touches, and none is ever copied.
#pragma once

#include <cstddef>

#include "modelli/elements/element_record.h"

namespace model {

class ElementStore {
 public:
  ElementStore() = default;
  ElementStore(const ElementStore&) = delete;
  ElementStore& operator=(const ElementStore&) = delete;
  ~ElementStore();

  // Gives count fresh, empty records in place of the old ones; false, with
  // the old ones kept, when the memory cannot be mapped.
  bool make(size_t count);
  // Keeps the first count records as they are (all of them when there are
  // fewer) and gives fresh, empty ones after them; false, with the records
  // kept as they were, when the memory cannot be mapped.
  bool resize(size_t count);
  // Makes record i fresh and empty again, its pages given back.
  void renew(size_t i);
  elements::TGLELEMENTBUILDING& operator[](size_t i) { return records_[i]; }
  const elements::TGLELEMENTBUILDING& operator[](size_t i) const { return records_[i]; }
  size_t size() const { return count_; }

 private:
  elements::TGLELEMENTBUILDING* records_ = nullptr;
  size_t count_ = 0;
};

}  // namespace model
