// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The command line of incircle-check, read into what it asks for.
namespace incircle::check {

enum class Action {
  kHelp,     // --help
  kVersion,  // --version
  kOne,      // eight numbers given: answer for that figure
  kBatch,    // no numbers: one figure a line from standard input
  kUsageError,
};

struct Arguments {
  Action action = Action::kBatch;
  bool hexadecimal = false;               // --hex: write the circle in hexadecimal
  bool svg = false;                       // --svg: draw the figure instead of answering
  bool lineNumbers = false;               // --line-numbers: each answer after its line's number
  std::vector<std::string_view> numbers;  // the operands, unread
  std::string error;                      // for kUsageError: what is wrong
};

// Options come before, among or after the operands, until "--". An argument
// that starts with '-' followed by a digit or a '.' is a number, not an
// option, so that negative corners need no "--".
[[nodiscard]] Arguments ParseArguments(std::span<const char* const> arguments);

[[nodiscard]] std::string_view Usage() noexcept;

}  // namespace incircle::check
