// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Number.h"

namespace {

using incircle::check::AppendNumber;
using incircle::check::NumberError;
using incircle::check::ReadNumber;

// A text, the double it should read as, and the error expected; value is compared only where error
// is kNone.
struct Reading {
  std::string_view text;
  double value;
  NumberError error;
};

TEST(ReadNumber, ReadsDecimalAndHexadecimalAndRefusesTheRest) {
  constexpr double kMax = std::numeric_limits<double>::max();
  constexpr double kLeast = std::numeric_limits<double>::denorm_min();
  // Anything beyond the double range is kOutOfRange, not rounded: even 1e-400, which would round
  // to 0, is refused. inf and nan are kNotFinite, yet 0xinf is kNotANumber; a comma, surrounding
  // spaces, a bare sign or a bare 0x are refused, while 0x1.8 with no p exponent reads as 1.5.
  const std::vector<Reading> cases = {
      {"1.5", 1.5, NumberError::kNone},
      {"-2e-3", -2e-3, NumberError::kNone},
      {"+7", 7.0, NumberError::kNone},
      {".5", 0.5, NumberError::kNone},
      {"5.", 5.0, NumberError::kNone},
      {"1E2", 100.0, NumberError::kNone},
      {"0x1.8p+1", 3.0, NumberError::kNone},
      {"-0X1P-1074", -kLeast, NumberError::kNone},
      {"0x1.fffffffffffffp1023", kMax, NumberError::kNone},
      {"0xA", 10.0, NumberError::kNone},
      {"4.9406564584124654e-324", kLeast, NumberError::kNone},
      {"1.7976931348623157e308", kMax, NumberError::kNone},
      {"1e309", 0.0, NumberError::kOutOfRange},
      {"-1e400", 0.0, NumberError::kOutOfRange},
      {"1e-400", 0.0, NumberError::kOutOfRange},
      {"0x1p1024", 0.0, NumberError::kOutOfRange},
      {"inf", 0.0, NumberError::kNotFinite},
      {"-Infinity", 0.0, NumberError::kNotFinite},
      {"nan", 0.0, NumberError::kNotFinite},
      {"0xinf", 0.0, NumberError::kNotANumber},
      {"", 0.0, NumberError::kNotANumber},
      {"-", 0.0, NumberError::kNotANumber},
      {"0x", 0.0, NumberError::kNotANumber},
      {"--1", 0.0, NumberError::kNotANumber},
      {"+-1", 0.0, NumberError::kNotANumber},
      {"0x-1", 0.0, NumberError::kNotANumber},
      {"1,5", 0.0, NumberError::kNotANumber},
      {"1.5 ", 0.0, NumberError::kNotANumber},
      {" 1.5", 0.0, NumberError::kNotANumber},
      {"1e", 0.0, NumberError::kNotANumber},
      {"abc", 0.0, NumberError::kNotANumber},
      {"0x1.8", 1.5, NumberError::kNone},
  };
  for (const Reading& c : cases) {
    const incircle::check::NumberReading reading = ReadNumber(c.text);
    EXPECT_EQ(reading.error, c.error) << '"' << c.text << '"';
    if (c.error == NumberError::kNone) {
      // Bits are compared so that the exact double must come back, and a zero of the wrong sign
      // would fail.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(reading.value), std::bit_cast<std::uint64_t>(c.value))
          << '"' << c.text << '"';
    }
  }
}

TEST(ReadNumber, KeepsTheSignOfZero) {
  // signbit is needed here because -0.0 == 0.0 would hide a lost sign.
  EXPECT_TRUE(std::signbit(ReadNumber("-0").value));
  EXPECT_TRUE(std::signbit(ReadNumber("-0x0p0").value));
  EXPECT_FALSE(std::signbit(ReadNumber("0").value));
}

// Every finite double, written either way, reads back to itself, and reads
// as the C library's strtod in the "C" locale reads the same text.
TEST(AppendNumber, WritesWhatReadsBackToTheSameDoubleAsStrtodReadsIt) {
  // Random 64-bit patterns taken as doubles reach every exponent, subnormals included; the fixed
  // seed repeats the same 200000 patterns, and the infinities and NaNs among them are skipped.
  std::mt19937_64 random(20261213);
  for (int i = 0; i < 200000; ++i) {
    const auto value = std::bit_cast<double>(random());
    if (!std::isfinite(value)) {
      continue;
    }
    // Each value is written in decimal and in hexadecimal, and each text must read back to the
    // same bits through ReadNumber and through strtod.
    for (const bool hexadecimal : {false, true}) {
      std::string text;
      AppendNumber(text, value, hexadecimal);
      const incircle::check::NumberReading reading = ReadNumber(text);
      ASSERT_EQ(reading.error, NumberError::kNone) << text;
      ASSERT_EQ(std::bit_cast<std::uint64_t>(reading.value), std::bit_cast<std::uint64_t>(value))
          << text;
      ASSERT_EQ(std::bit_cast<std::uint64_t>(std::strtod(text.c_str(), nullptr)),
                std::bit_cast<std::uint64_t>(value))
          << text;
    }
  }
}

TEST(AppendNumber, WritesTheShortestForm) {
  // The shortest form that reads back: 0.1 rather than its longer decimal expansion, -3 with no
  // point, 1e+300 with a signed exponent, and -0 keeping its sign.
  const std::array<std::pair<double, std::string_view>, 5> cases = {
      {{1.5, "1.5"}, {0.1, "0.1"}, {-3.0, "-3"}, {1e300, "1e+300"}, {-0.0, "-0"}}};
  for (const auto& [value, text] : cases) {
    std::string written;
    AppendNumber(written, value, false);
    EXPECT_EQ(written, text);
  }
  std::string hex;
  // The hexadecimal form starts at 1: -1.5 is -0x1.8p+0, with a signed exponent.
  AppendNumber(hex, -1.5, true);
  EXPECT_EQ(hex, "-0x1.8p+0");
}

// A decimal comma, as German and French write numbers.
class CommaNumpunct : public std::numpunct<char> {
 protected:
  // A comma for the point, a dot between groups of three digits: a stream imbued with this facet
  // writes 1234.5 as 1.234,5.
  [[nodiscard]] char do_decimal_point() const override { return ','; }
  [[nodiscard]] char do_thousands_sep() const override { return '.'; }
  [[nodiscard]] std::string do_grouping() const override { return "\3"; }
};

// Neither a C++ global locale nor a C locale with a decimal comma (where one
// is installed: Debian's minimal images have none, and only the C++ locale
// is then changed) changes how numbers are read or written.
TEST(ReadNumber, ReadsAndWritesAlikeInEveryLocale) {
  // The previous global locale is kept so that it can be restored at the end and other tests are
  // left unaffected.
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
  // The first name setlocale accepts is used; where none is installed, only the C++ locale differs
  // from the default.
  for (const char* name :
       {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "German_Germany.1252"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      // The C library now reads a decimal comma: the locale took.
      EXPECT_EQ(std::strtod("1,5", nullptr), 1.5) << name;
      // One changed C locale is enough for the test.
      break;
    }
  }
  // Under both locales ReadNumber takes only a point, and AppendNumber writes no comma and no
  // grouping.
  EXPECT_EQ(ReadNumber("1.5").value, 1.5);
  EXPECT_EQ(ReadNumber("1,5").error, NumberError::kNotANumber);
  EXPECT_EQ(ReadNumber("-0x1.8p-1").value, -0.75);
  std::string written;
  AppendNumber(written, 1234.5, false);
  EXPECT_EQ(written, "1234.5");
  // Both locales are restored here; a failed EXPECT above does not return, so this always runs.
  std::setlocale(LC_ALL, "C");
  std::locale::global(previous);
}

}  // namespace
