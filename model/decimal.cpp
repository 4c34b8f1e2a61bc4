/*
 * Holds numbers as a 64-bit count of units over a power of ten, reads them from TOML text or from
 * doubles, and writes them back as plain decimal text. Sums and products are worked in 128 bits
 * and then pass through held(), which strips trailing zeros and turns anything past 17 places or
 * 10^18 units into the inexact marker. An inexact operand makes each later sum, negation and
 * product inexact, and written() prints it as "nan".
 */
#include "model/decimal.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace model {

namespace {

constexpr int MAX_DECIMALS = 17;
// Past this many units a sum could overflow before it is checked.
constexpr int64_t MAX_UNITS = 1'000'000'000'000'000'000;
// A negative place count is what exact() tests for.
constexpr Decimal INEXACT = {0, -1};
// Wide enough for any sum or product of two decimals before it is checked.
__extension__ typedef __int128 Wide;

// A count of zero or less gives 1.
Wide power_of_ten(int n) {
  Wide p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// units / 10^decimals with no trailing zero among the decimals; inexact
// when it cannot be held.
Decimal held(Wide units, int decimals) {
  while (decimals > 0 && units % 10 == 0) units /= 10, --decimals;
  // Checked after stripping, so held(150, 2) first becomes {15, 1}.
  if (decimals > MAX_DECIMALS) return INEXACT;
  if (units >= MAX_UNITS || units <= -MAX_UNITS) return INEXACT;
  return {static_cast<int64_t>(units), decimals};
}

}  // namespace

bool decimal_of(std::string_view s, Decimal& d) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  bool digits = false, point = false;
  Wide units = 0;
  int decimals = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '_') continue;
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    // The limit is tested before the digit is added, so units stays below 10^19 and cannot
    // overflow, and a longer run of digits is refused.
    if (c < '0' || c > '9' || units >= MAX_UNITS) return false;
    units = units * 10 + (c - '0');
    // Only digits after the point are counted: "+1_0.50" ends as units 1050 and 2 places, which
    // held() makes {105, 1}.
    decimals += point;
    digits = true;
  }
  if (!digits) return false;
  const Decimal read = held(negative ? -units : units, decimals);
  if (!read.exact()) return false;
  d = read;
  return true;
}

bool decimal_of(double v, Decimal& d) {
  if (!std::isfinite(v)) return false;
  char buffer[400];
  // Fixed format with no precision gives the shortest text that reads back as v, with no exponent;
  // a buffer too small shows as an error code.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
  return end.ec == std::errc() && decimal_of(std::string_view(buffer, static_cast<size_t>(end.ptr - buffer)), d);
}

Decimal operator+(Decimal a, Decimal b) {
  if (!a.exact() || !b.exact()) return INEXACT;
  const int decimals = std::max(a.decimals, b.decimals);
  // Both sides are scaled to the larger place count: {15, 1} + {25, 2} is 150 + 25, giving {175,
  // 2}. Neither the products nor the sum can overflow 128 bits.
  return held(a.units * power_of_ten(decimals - a.decimals) + b.units * power_of_ten(decimals - b.decimals), decimals);
}

Decimal operator-(Decimal a) { return a.exact() ? Decimal{-a.units, a.decimals} : INEXACT; }

Decimal operator*(Decimal a, int64_t k) { return a.exact() ? held(static_cast<Wide>(a.units) * k, a.decimals) : INEXACT; }

int compare(Decimal a, Decimal b) {
  const int decimals = std::max(a.decimals, b.decimals);
  const Wide x = a.units * power_of_ten(decimals - a.decimals), y = b.units * power_of_ten(decimals - b.decimals);
  // Yields 1, 0 or -1 without a subtraction that could overflow.
  return (x > y) - (x < y);
}

bool same(Decimal a, Decimal b) { return a.exact() && b.exact() && compare(a, b) == 0; }

double value_of(Decimal d) { return static_cast<double>(d.units) / static_cast<double>(power_of_ten(d.decimals)); }

std::string written(Decimal d, bool real) {
  // Read back as an error, never as a number.
  if (!d.exact()) return "nan";
  // Strips trailing zeros that a Decimal built without held() may carry.
  d = held(d.units, d.decimals);
  const int64_t scale = static_cast<int64_t>(power_of_ten(d.decimals));
  // Negated in unsigned arithmetic so that the negation cannot overflow.
  const uint64_t magnitude = d.units < 0 ? 0 - static_cast<uint64_t>(d.units) : static_cast<uint64_t>(d.units);
  std::string s = d.units < 0 ? "-" : "";
  s.append(std::to_string(magnitude / static_cast<uint64_t>(scale)));
  if (d.decimals > 0) {
    const std::string fraction = std::to_string(magnitude % static_cast<uint64_t>(scale));
    s.push_back('.');
    // Pads the fraction with zeros to its place count: {5, 2} writes "0.05".
    s.append(static_cast<size_t>(d.decimals) - fraction.size(), '0').append(fraction);
  } else if (real) {
    s.append(".0");
  }
  return s;
}

namespace {

template <class Number>
std::string plain(Number v, bool real) {
  // -0.0 compares equal to 0, so this assignment changes only the sign.
  if (v == 0) v = 0;  // no "-0"
  char buffer[400];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed).ptr;
  std::string s(buffer, end);
  // 'n' and 'a' match "inf" and "nan", which take no ".0".
  if (real && s.find_first_of(".na") == std::string::npos) s += ".0";
  return s;
}

}  // namespace

std::string plain_text(double v, bool real) { return plain(v, real); }
std::string plain_text(float v, bool real) { return plain(v, real); }

std::string shown(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", v);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  // Trimming stops at the point: "11.00" becomes "11." and then "11", and "-0.001" rounds to
  // "-0.00" and is trimmed to "-0", which is shown as "0".
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

bool written_as_real(std::string_view number) {
  // Hexadecimal, octal and binary integers hold no point and no exponent.
  if (number.size() > 2 && number[0] == '0' && (number[1] == 'x' || number[1] == 'o' || number[1] == 'b')) return false;
  // 'n' matches TOML's inf and nan, which are floats.
  return number.find_first_of(".eEn") != std::string_view::npos;
}

}  // namespace model
