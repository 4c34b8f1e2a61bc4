// Lengths typed while a piece is drawn or a selection moved: "12" steps,
// "4.5m" metres, "12,8" a floor's two sides; each rounded to whole steps,
// the rounding said when it is not exact.
#pragma once

#include <cstdint>
#include <string>

namespace model {

// The most characters a typed length keeps.
constexpr size_t MAX_TYPED = 24;

struct TypedLength {
  int count = 0;  // 1 or 2 numbers
  int32_t steps[2] = {0, 0};
  // "4.6 m is 15.33 steps" for each number not a whole of steps, ", "
  // between them; "" when all are.
  std::string rounding;
};

// The typed text read: numbers (digits with one '.' at most), each in
// steps or in metres when an 'm' follows it, ',' between two. False, with
// why, for anything else, or a length of more than `most` steps.
bool read_typed(const std::string& typed, double metres_per_step, int32_t most, TypedLength& length, std::string& why);

}  // namespace model
