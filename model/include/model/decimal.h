// Numbers as a model file writes them. Every act computes from the decimals
// as written and writes its results here, so that a number the program
// writes is always one it can read and act on again: the shortest plain
// decimal, never an exponent or what a float makes of 0.1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace model {

// units / 10^decimals, exact. A sum or a product too large to hold exactly
// is not exact(), and stays so through any later sum.
struct Decimal {
  int64_t units = 0;
  int decimals = 0;
  bool exact() const { return decimals >= 0; }
};

constexpr Decimal whole(int64_t n) { return {n, 0}; }

// A TOML integer or float written without an exponent (sign, digits with
// underscores, a point and decimals: "+1_0.50"); false for anything else
// ("1e1", "inf") and for more digits than a Decimal holds.
bool decimal_of(std::string_view written, Decimal& d);
// The shortest decimal that reads back as v; false when it has more digits
// than a Decimal holds (above about 10^17, or below 10^-17).
bool decimal_of(double v, Decimal& d);

Decimal operator+(Decimal a, Decimal b);
Decimal operator-(Decimal a);
Decimal operator*(Decimal a, int64_t k);
// Whether two exact decimals have the same value, however many places
// each writes.
bool same(Decimal a, Decimal b);
// -1, 0 or 1 as a lies below, at or above b (both exact).
int compare(Decimal a, Decimal b);
double value_of(Decimal d);

// The shortest plain text of an exact decimal: "12", "-0.45"; "12.0" when
// the place takes a real. An inexact one is "nan", which no reader takes.
std::string written(Decimal d, bool real);
// The shortest plain text that reads back as v, however large or small:
// never an exponent, "-0" written "0"; ".0" added when real and whole.
std::string plain_text(double v, bool real);
std::string plain_text(float v, bool real);
// A number as the status bar shows it, to two places at most: "11",
// "10.8", "-0.25"; "-0" written "0".
std::string shown(double v);
// Whether a number as written in TOML is a float ("1.0", "1e3"), not an
// integer.
bool written_as_real(std::string_view number);

}  // namespace model
