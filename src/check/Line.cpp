// SPDX-License-Identifier: MIT
#include "Line.h"

#include <incircle/Utmypoint.h>
#include <incircle/Utmyrectangle.h>

#include <optional>

namespace incircle::check {

namespace {

// The caller has already removed the end of line, so '\n' does not count as a blank here: a stray
// one stays inside its field and makes that field no number.
[[nodiscard]] constexpr bool IsBlank(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

// Each byte below 0x20, the byte 0x7F, a double quote and a backslash are written as "\x" and two
// lowercase hex digits, so a tab gives \x09 and a quote gives \x22. Bytes from 0x80 up pass
// through unchanged.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20U || byte == 0x7FU || c == '"' || c == '\\') {
      constexpr std::string_view kDigits = "0123456789abcdef";
      quoted += "\\x";
      // The high four bits come first, then the low four: 0x7F gives '7' then 'f'.
      quoted += kDigits[byte >> 4U];
      quoted += kDigits[byte & 0xFU];
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

LineReading ReadLine(std::string_view line) noexcept {
  // The comment is cut off before the fields are split. So "1 2 # 3" holds two numbers, and "5#x"
  // reads as the field "5".
  if (const std::size_t comment = line.find('#'); comment != std::string_view::npos) {
    line = line.substr(0, comment);
  }
  LineReading reading;
  std::size_t position = 0;
  std::size_t count = 0;
  while (true) {
    while (position < line.size() && IsBlank(line[position])) {
      ++position;
    }
    if (position == line.size()) {
      break;
    }
    std::size_t end = position;
    while (end < line.size() && !IsBlank(line[end])) {
      ++end;
    }
    const std::string_view field = line.substr(position, end - position);
    position = end;
    ++count;
    // This is checked before the field is read. A ninth field is always reported as one too many,
    // even when it is no number: "1 2 3 4 5 6 7 8 abc" gives kTooMany, not kBadNumber.
    if (count > kNumbersPerFigure) {
      reading.kind = LineKind::kTooMany;
      reading.field = count;
      // The text is a view into the caller's line, so it is valid only while that buffer lives.
      reading.text = field;
      return reading;
    }
    const NumberReading number = ReadNumber(field);
    if (number.error != NumberError::kNone) {
      reading.kind = LineKind::kBadNumber;
      reading.field = count;
      reading.text = field;
      reading.error = number.error;
      return reading;
    }
    // Here count is at most 8, so count - 1 stays within numbers.
    reading.numbers[count - 1] = number.value;
  }
  reading.count = count;
  // The kind follows the count: 0 is nothing, 1 to 7 are too few, 8 is a figure.
  if (count == 0) {
    reading.kind = LineKind::kNothing;
  } else if (count < kNumbersPerFigure) {
    reading.kind = LineKind::kTooFew;
  } else {
    reading.kind = LineKind::kFigure;
  }
  return reading;
}

std::string DescribeFault(const LineReading& reading) {
  switch (reading.kind) {
    case LineKind::kBadNumber:
      return ", number " + std::to_string(reading.field) + ": " + Quoted(reading.text) + " " +
             std::string(Describe(reading.error));
    case LineKind::kTooFew:
      // The count decides the word: a single number gives ": 1 number", three give ": 3 numbers".
      return ": " + std::to_string(reading.count) + (reading.count == 1 ? " number" : " numbers") +
             ", expected 8 (x and y of four corners)";
    case LineKind::kTooMany:
      return ", number " + std::to_string(reading.field) + ": " + Quoted(reading.text) +
             " is one too many, expected 8 (x and y of four corners)";
    case LineKind::kFigure:
    case LineKind::kNothing:
      break;
  }
  // A figure and an empty line have nothing wrong with them, so both get the empty string.
  return "";
}

void AppendAnswer(std::string& out, const std::array<double, kNumbersPerFigure>& numbers,
                  bool hexadecimal) {
  // Corner i takes numbers 2i and 2i+1 as x and y, so corner 1 is (numbers[2], numbers[3]).
  TMyRectangle figure;
  for (std::size_t i = 0; i < figure.corners.size(); ++i) {
    figure.corners[i] = TMyPoint(numbers[2 * i], numbers[2 * i + 1]);
  }
  const std::optional<TMyCircle> circle = figure.InscribedCircle();
  // With no inscribed circle, only the verdict is written, with no numbers.
  if (!circle) {
    out += "Nel'zya\n";
    return;
  }
  out += "Mozhno ";
  // Centre x, centre y and radius each take the same form, decimal or hexadecimal.
  AppendNumber(out, circle->centre.x, hexadecimal);
  out += ' ';
  AppendNumber(out, circle->centre.y, hexadecimal);
  out += ' ';
  AppendNumber(out, circle->radius, hexadecimal);
  out += '\n';
}

}  // namespace incircle::check
