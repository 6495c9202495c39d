// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Line.h"

namespace {

using incircle::check::LineKind;
using incircle::check::ReadLine;

// A line, the kind ReadLine should give it and the text DescribeFault should give; the message is
// empty where nothing is wrong.
struct Case {
  std::string_view line;
  LineKind kind;
  std::size_t field;  // for kBadNumber and kTooMany
  std::string_view message;
};

TEST(ReadLine, FindsEightNumbersOrSaysWhatIsWrong) {
  // A '#' starts a comment even with no space before it, and what follows it is not counted;
  // kTooMany names the ninth number, the first beyond eight; only the first fault of a line is
  // named, as the range error in "1e999 2 3" shows; the string_view of length 10 keeps its NUL
  // byte, and NUL, 0x01, the quote and the backslash come out as \x escapes.
  const std::vector<Case> cases = {
      {"", LineKind::kNothing, 0, ""},
      {" \t \r", LineKind::kNothing, 0, ""},
      {"# 1 2 3", LineKind::kNothing, 0, ""},
      {"   # a comment", LineKind::kNothing, 0, ""},
      {"0 0 0 3 3 3 3 0", LineKind::kFigure, 0, ""},
      {"\t0\t0 0  3 3 3 3 0\r", LineKind::kFigure, 0, ""},
      {"0 0 0 3 3 3 3 0# the square", LineKind::kFigure, 0, ""},
      {"0 0 0 3 3 3 3 0 # x", LineKind::kFigure, 0, ""},
      {"1 2 3", LineKind::kTooFew, 0, ": 3 numbers, expected 8 (x and y of four corners)"},
      {"1 # 2 3 4 5 6 7 8", LineKind::kTooFew, 0,
       ": 1 number, expected 8 (x and y of four corners)"},
      {"1 2 3 4 5 6 7 8 9 10", LineKind::kTooMany, 9,
       ", number 9: \"9\" is one too many, expected 8 (x and y of four corners)"},
      {"1 2 3 4 5 abc 7 8", LineKind::kBadNumber, 6, ", number 6: \"abc\" is not a number"},
      {"1 2 3 4 5 6 7 8x", LineKind::kBadNumber, 8, ", number 8: \"8x\" is not a number"},
      {"1e999 2 3", LineKind::kBadNumber, 1,
       ", number 1: \"1e999\" is beyond the range of a double"},
      {"1 nan 3 4 5 6 7 8", LineKind::kBadNumber, 2, ", number 2: \"nan\" is not a finite number"},
      {"1,5 2", LineKind::kBadNumber, 1, ", number 1: \"1,5\" is not a number"},
      // What could break the message's line, or pass for its quote, is escaped.
      {std::string_view("1 2 a\0\x01\"\\b", 10), LineKind::kBadNumber, 3,
       R"(, number 3: "a\x00\x01\x22\x5cb" is not a number)"},
  };
  for (const Case& c : cases) {
    const incircle::check::LineReading reading = ReadLine(c.line);
    EXPECT_EQ(reading.kind, c.kind) << '"' << c.line << '"';
    // field only points at one number for these two kinds, so it is checked only for them.
    if (c.kind == LineKind::kBadNumber || c.kind == LineKind::kTooMany) {
      EXPECT_EQ(reading.field, c.field) << '"' << c.line << '"';
    }
    EXPECT_EQ(incircle::check::DescribeFault(reading), c.message) << '"' << c.line << '"';
  }
}

TEST(ReadLine, KeepsTheNumbersInOrder) {
  // Hexadecimal, exponent and explicit-plus forms all read: 0x1.cp2 is 1.75 × 4 = 7.
  const incircle::check::LineReading reading = ReadLine("1 -2 0x3 4e0 5.0 +6 0x1.cp2 8");
  ASSERT_EQ(reading.kind, LineKind::kFigure);
  const std::array<double, 8> expected = {1, -2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(reading.numbers, expected);
}

TEST(AppendAnswer, GivesTheSquaresCircleAndNothingForTheRectangle) {
  std::string out;
  // The third argument selects hexadecimal output, so 1.5 is written 0x1.8p+0; each answer ends
  // with a newline, and the rectangle's answer carries no numbers.
  incircle::check::AppendAnswer(out, {0, 0, 0, 3, 3, 3, 3, 0}, false);
  incircle::check::AppendAnswer(out, {0, 0, 0, 2, 4, 2, 4, 0}, false);
  incircle::check::AppendAnswer(out, {0, 0, 0, 3, 3, 3, 3, 0}, true);
  EXPECT_EQ(out, "Mozhno 1.5 1.5 1.5\nNel'zya\nMozhno 0x1.8p+0 0x1.8p+0 0x1.8p+0\n");
}

}  // namespace
