// SPDX-License-Identifier: MIT
#include "Number.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace incircle::check {

namespace {

[[nodiscard]] bool StartsWithHexPrefix(std::string_view text) noexcept {
  return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

}  // namespace

NumberReading ReadNumber(std::string_view text) noexcept {
  bool negative = false;
  // One leading sign is taken here and applied last, to the magnitude. So "-0" gives -0.0.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // from_chars reads neither a sign of its own after ours nor a "0x": each is
  // taken here once, so that "--1" and "0x-1" stay no numbers.
  std::chars_format format = std::chars_format::general;
  // The prefix is looked for after the sign. "-0x1p1" becomes negative and hex, and leaves "1p1",
  // which reads as 2, so the result is -2.
  if (StartsWithHexPrefix(text)) {
    text.remove_prefix(2);
    format = std::chars_format::hex;
  }
  // This catches "-" and "0x" on their own, and a second sign such as "+-1".
  if (text.empty() || text.front() == '-' || text.front() == '+') {
    return {0.0, NumberError::kNotANumber};
  }
  double magnitude = 0.0;
  const char* const end = text.data() + text.size();
  const std::from_chars_result result = std::from_chars(text.data(), end, magnitude, format);
  // Out of range counts only when from_chars took the whole text. "1e999" gives kOutOfRange, but
  // "1e999z" gives kNotANumber.
  if (result.ec == std::errc::result_out_of_range && result.ptr == end) {
    return {0.0, NumberError::kOutOfRange};
  }
  if (result.ec != std::errc() || result.ptr != end) {
    return {0.0, NumberError::kNotANumber};
  }
  // A decimal "inf" or "nan" reaches this point and is reported as not finite.
  if (!std::isfinite(magnitude)) {
    // "0xinf" is no way to write infinity.
    return {0.0,
            format == std::chars_format::hex ? NumberError::kNotANumber : NumberError::kNotFinite};
  }
  return {negative ? -magnitude : magnitude, NumberError::kNone};
}

std::string_view Describe(NumberError error) noexcept {
  switch (error) {
    case NumberError::kNone:
      return "is a number";
    case NumberError::kNotANumber:
      return "is not a number";
    case NumberError::kNotFinite:
      return "is not a finite number";
    case NumberError::kOutOfRange:
      return "is beyond the range of a double";
  }
  // Reached only for a value outside the four named errors.
  return "is not a number";
}

void AppendNumber(std::string& out, double value, bool hexadecimal) {
  // Room for the longest of either form: "-2.2250738585072014e-308" and
  // "-0x1.fffffffffffffp+1023".
  std::array<char, 40> text{};
  char* first = text.data();
  char* const last = text.data() + text.size();
  // Hex to_chars writes neither a sign nor "0x", so both are added here. signbit gives -0.0 its
  // "-": 1.5 becomes "0x1.8p+0".
  if (hexadecimal) {
    if (std::signbit(value)) {
      *first++ = '-';
      value = -value;
    }
    *first++ = '0';
    *first++ = 'x';
    first = std::to_chars(first, last, value, std::chars_format::hex).ptr;
  } else {
    // With no format given, to_chars writes the shortest decimal that reads back as the same
    // double.
    first = std::to_chars(first, last, value).ptr;
  }
  out.append(text.data(), first);
}

}  // namespace incircle::check
