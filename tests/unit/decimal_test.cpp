// Numbers as the model files write them: read exactly, computed exactly,
// written back as the shortest plain decimal, never an exponent.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "model/decimal.h"

namespace {

TEST(Decimal, ReadsOnlyPlainNumbers) {
  // '+1_0.50' reads as 10.5: a leading plus and an underscore between digits are taken, and
  // trailing zeros are dropped. '-0' is written as '0'. Exponents, inf, nan, hex and twenty nines
  // are refused.
  const struct {
    const char* text;
    bool plain;
    const char* back;  // written again, as an integer
  } cases[] = {
      {"12", true, "12"},        {"-0.45", true, "-0.45"},  {"+1_0.50", true, "10.5"}, {"1.0", true, "1"},
      {"0.0005", true, "0.0005"}, {"-0", true, "0"},        {"1e1", false, ""},        {"inf", false, ""},
      {"nan", false, ""},        {"0x1F", false, ""},       {"", false, ""},           {"-", false, ""},
      {"1.2.3", false, ""},      {"99999999999999999999", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    model::Decimal d;
    ASSERT_EQ(model::decimal_of(c.text, d), c.plain);
    if (c.plain) {
      // With false a whole number gets no '.0', so '1.0' comes back as '1'.
      EXPECT_EQ(model::written(d, false), c.back);
    }
  }
}

TEST(Decimal, SumsAreExactAndWrittenShortest) {
  model::Decimal base, a;
  ASSERT_TRUE(model::decimal_of("1.1", base));
  // What a double makes 0.10000000000000009 of.
  EXPECT_EQ(model::written(base + model::whole(-1), true), "0.1");
  // 1.1 x 7 is exactly 7.7, and 7.7 - 8 is -0.3.
  EXPECT_EQ(model::written(base * 7 + model::whole(-8), true), "-0.3");
  ASSERT_TRUE(model::decimal_of("1.55", a));
  EXPECT_EQ(model::written(a + model::whole(-10), true), "-8.45");
  EXPECT_EQ(model::written(model::whole(12), true), "12.0");
  EXPECT_EQ(model::written(model::whole(12), false), "12");
  // {1550, 3} is 1.550 and equals 1.55 by value, while {155, 1} is 15.5.
  EXPECT_TRUE(model::same(a, {1550, 3}));
  EXPECT_FALSE(model::same(a, {155, 1}));
  EXPECT_EQ(model::compare(model::whole(-180), {-1800, 1}), 0);
  // 179.9999 is below 180, so compare gives -1.
  EXPECT_EQ(model::compare({1799999, 4}, model::whole(180)), -1);
  // Too large to hold exactly: never written as a number.
  const model::Decimal huge = model::whole(999'999'999'999'999'999) + model::whole(1);
  EXPECT_FALSE(huge.exact());
  // Once inexact, a sum stays inexact even when its result would fit.
  EXPECT_FALSE((huge + model::whole(-5)).exact());
  EXPECT_EQ(model::written(huge, true), "nan");
}

TEST(Decimal, NumbersWithoutTextAreWrittenPlain) {
  // With real set, whole values get '.0'. -0.0 loses its sign, 1e21 is spelled out in full, and
  // 0.1 + 0.2 keeps the shortest digits that read back as the same double.
  const struct {
    double v;
    bool real;
    const char* text;
  } cases[] = {
      {12, true, "12.0"},       {-0.0, true, "0.0"},     {0.3, true, "0.3"},      {-4.5, true, "-4.5"},
      {1e21, true, "1000000000000000000000.0"},           {1e-4, true, "0.0001"},  {3, false, "3"},
      {0.1 + 0.2, true, "0.30000000000000004"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(model::plain_text(c.v, c.real), c.text);
  }
  // A float gives the shortest digits for a float, not those of its widened double.
  EXPECT_EQ(model::plain_text(0.1f, true), "0.1");
  EXPECT_EQ(model::plain_text(1e-5f, false), "0.00001");
  model::Decimal d;
  ASSERT_TRUE(model::decimal_of(0.0005, d));
  EXPECT_EQ(model::written(d, true), "0.0005");
  EXPECT_FALSE(model::decimal_of(std::numeric_limits<double>::infinity(), d));
}

TEST(Decimal, WhatTomlCallsAReal) {
  // As in TOML, a dot, an exponent, inf or nan makes a real, and '0x1e' stays an integer although
  // it holds an e.
  for (const char* real : {"1.0", "1e3", "-2.5E-1", "inf", "-nan"}) EXPECT_TRUE(model::written_as_real(real)) << real;
  for (const char* integer : {"1", "-20", "1_000", "0x1e", "0b101", "0o17"})
    EXPECT_FALSE(model::written_as_real(integer)) << integer;
}

}  // namespace
