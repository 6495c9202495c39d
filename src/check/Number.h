// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// Numbers as users write them, read and written the same in every locale:
// neither the C locale of the process nor the C++ global one can turn a
// decimal point into a comma.
namespace incircle::check {

enum class NumberError {
  kNone,
  kNotANumber,  // not a decimal or hexadecimal floating-point number
  kNotFinite,   // inf or nan: not a point of the plane
  kOutOfRange,  // beyond the largest double, or not zero but below the least
};

struct NumberReading {
  double value = 0.0;
  NumberError error = NumberError::kNone;
};

// Reads the whole of text as one number: decimal ("1.5", "-2e-3", "7") or
// hexadecimal floating point ("0x1.8p+1", "-0X3", "0x1p-1074"), with an
// optional sign, rounded to the nearest double. Anything else in text, a
// blank included, makes it no number.
[[nodiscard]] NumberReading ReadNumber(std::string_view text) noexcept;

// What the reading error says, after the quoted text: "is not a number".
[[nodiscard]] std::string_view Describe(NumberError error) noexcept;

// The shortest decimal that reads back as the same double ("1.5", "0.1",
// "1e+300"), or with hexadecimal true the exact hexadecimal form
// ("0x1.8p+0").
void AppendNumber(std::string& out, double value, bool hexadecimal);

}  // namespace incircle::check
