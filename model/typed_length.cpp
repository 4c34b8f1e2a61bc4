/*
 * Parses a typed length of one or two comma-separated numbers into whole steps, explaining any
 * refusal in why. Each number is in steps, or in metres with a trailing 'm', divided by
 * metres_per_step. Each value is rounded to the nearest step and, when that changes it by more
 * than a millionth, noted in length.rounding.
 */
#include "model/typed_length.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "model/decimal.h"

namespace model {

namespace {

// Whether what follows an 'e' makes the number before it a power of ten
// (1e3, 2.5e-1) and nothing more.
bool exponent_follows(const std::string& typed, size_t at) {
  if (at < typed.size() && (typed[at] == '-' || typed[at] == '+')) ++at;
  if (at == typed.size()) return false;
  for (; at < typed.size(); ++at)
    if (!std::isdigit(static_cast<unsigned char>(typed[at]))) return false;
  return true;
}

}  // namespace

bool read_typed(const std::string& typed, double metres_per_step, int32_t most, TypedLength& length, std::string& why) {
  // Cleared first; after a refusal it may still hold the numbers read before the fault.
  length = {};
  if (typed.empty()) {
    why = "type a length first";
    return false;
  }
  if (typed[0] == '-' || typed[0] == '+') {
    why = "'" + typed + "': a length takes no sign";
    return false;
  }
  size_t at = 0;
  while (true) {
    // Checked at the start of each number, so "12,8,4" is refused on reaching the 4.
    if (length.count == 2) {
      why = "'" + typed + "': two sizes at most, as 12,8";
      return false;
    }
    const size_t start = at;
    bool point = false;
    while (at < typed.size() && (std::isdigit(static_cast<unsigned char>(typed[at])) || typed[at] == '.')) {
      if (typed[at] == '.' && point) {
        why = "'" + typed + "': a number has one '.' at most";
        return false;
      }
      point |= typed[at] == '.';
      ++at;
    }
    const std::string number = typed.substr(start, at - start);
    if (number.empty() || number == ".") {
      why = "'" + typed + "': a number is missing " +
            (start < typed.size() ? "before '" + typed.substr(start, 1) + "'" : "at the end");
      return false;
    }
    const bool metres = at < typed.size() && typed[at] == 'm';
    if (metres) ++at;
    const double value = std::strtod(number.c_str(), nullptr);
    const double steps = metres ? value / metres_per_step : value;
    // Written as a negation so that a NaN, as 0m over a zero metres_per_step would give, is
    // refused too.
    if (!(steps <= most)) {
      why =
          "'" + typed + "': " + shown(steps) + " steps, more than the " + std::to_string(most) + " one piece may take";
      return false;
    }
    // With metres_per_step 0.25, "1.1m" is 4.4 steps, stored as 4 and noted as rounding.
    const int32_t whole = static_cast<int32_t>(std::lround(steps));
    length.steps[length.count++] = whole;
    // What a metre figure comes to, exactly or nearly, within a millionth.
    if (std::abs(steps - whole) > 1e-6) {
      if (!length.rounding.empty()) length.rounding += ", ";
      length.rounding += metres ? number + " m is " + shown(steps) + " steps" : number + " steps";
    }
    if (at == typed.size()) return true;
    // The digit scan stops at 'e', so "1e3" is reread whole by strtod from start to suggest 1000
    // or 1000m.
    if (typed[at] == 'e' && exponent_follows(typed, at + 1)) {
      const double written = std::strtod(typed.c_str() + start, nullptr);
      why = "'" + typed + "' is no length: write " + shown(written) + " or " + shown(written) + "m";
      return false;
    }
    if (typed[at] != ',') {
      why = "'" + typed + "': '" + typed.substr(at, 1) + "' cannot follow a number";
      return false;
    }
    ++at;
  }
}

}  // namespace model
