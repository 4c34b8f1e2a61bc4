// A fixed array indexed LO..HI, for the tables whose indices do not start at 0.
#pragma once

#include <cstddef>

template <class T, int LO, int HI>
struct RangeArray {
  static_assert(LO <= HI);
  static constexpr int LOW = LO;
  static constexpr int HIGH = HI;

  T items[HI - LO + 1];

  static constexpr bool contains(int i) { return i >= LO && i <= HI; }
  T& operator[](int i) { return items[i - LO]; }
  const T& operator[](int i) const { return items[i - LO]; }
  T* data() { return items; }
  const T* data() const { return items; }
  static constexpr std::size_t size() { return HI - LO + 1; }
};
