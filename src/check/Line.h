// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "Number.h"

// One line of the batch input: a figure's eight numbers, or nothing to
// answer, or what is wrong with it.
namespace incircle::check {

inline constexpr std::size_t kNumbersPerFigure = 8;

enum class LineKind {
  kFigure,     // eight numbers: numbers holds them
  kNothing,    // blank, or a comment only: no answer is due
  kBadNumber,  // field (from 1) is not a number the figure can take
  kTooFew,     // fewer than eight numbers; count says how many
  kTooMany,    // more than eight; field is the ninth
};

struct LineReading {
  LineKind kind = LineKind::kNothing;
  std::array<double, kNumbersPerFigure> numbers{};
  std::size_t field = 0;  // the field at fault, counted from 1
  std::size_t count = 0;  // the numbers found, for kTooFew
  std::string_view text;  // the field at fault, within the line
  NumberError error = NumberError::kNone;
};

// Reads one line, its end of line removed: numbers separated by blanks,
// tabs or carriage returns, and a '#' starting a comment to the line's end.
[[nodiscard]] LineReading ReadLine(std::string_view line) noexcept;

// Text in double quotes for a message of one line: a control character,
// a quote or a backslash written as \xNN, so that no byte of the input can
// break the line or pass for the message's own.
[[nodiscard]] std::string Quoted(std::string_view text);

// What is wrong with a line that is not a figure, to follow "line 3" in
// the message: `, number 5: "abc" is not a number`, or `: 3 numbers,
// expected 8 (x and y of four corners)`. Empty for a figure or nothing.
[[nodiscard]] std::string DescribeFault(const LineReading& reading);

// The figure's answer with its end of line: "Mozhno X Y R\n" with the
// centre and the radius of the inscribed circle, or "Nel'zya\n".
void AppendAnswer(std::string& out, const std::array<double, kNumbersPerFigure>& numbers,
                  bool hexadecimal);

}  // namespace incircle::check
