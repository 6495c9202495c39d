// SPDX-License-Identifier: MIT
#include "Arguments.h"

#include "Line.h"

namespace incircle::check {

namespace {

// An argument is taken as an option only when it has at least two characters, starts with '-' and
// its second is neither a digit nor '.': "-3" and "-.5" stay numbers, "-" alone is an operand, and
// "-e5" is an option.
[[nodiscard]] bool LooksLikeOption(std::string_view argument) noexcept {
  if (argument.size() < 2 || argument.front() != '-') {
    return false;
  }
  const char second = argument[1];
  return !((second >= '0' && second <= '9') || second == '.');
}

}  // namespace

Arguments ParseArguments(std::span<const char* const> arguments) {
  Arguments parsed;
  bool optionsEnded = false;
  bool help = false;
  bool version = false;
  // After "--" every argument, another "--" included, is an operand; the first unknown option ends
  // parsing at once and leaves the rest unread.
  for (const char* const argument : arguments) {
    const std::string_view text = argument;
    if (optionsEnded || !LooksLikeOption(text)) {
      parsed.numbers.push_back(text);
    } else if (text == "--") {
      optionsEnded = true;
    } else if (text == "--help" || text == "-h") {
      help = true;
    } else if (text == "--version") {
      version = true;
    } else if (text == "--hex") {
      parsed.hexadecimal = true;
    } else if (text == "--svg") {
      parsed.svg = true;
    } else if (text == "--line-numbers" || text == "-n") {
      parsed.lineNumbers = true;
    } else {
      parsed.action = Action::kUsageError;
      parsed.error = "unknown option " + Quoted(text);
      return parsed;
    }
  }
  // The action is chosen in this order, so --help wins over --version, and both win over a wrong
  // count of numbers.
  if (help) {
    parsed.action = Action::kHelp;
  } else if (version) {
    parsed.action = Action::kVersion;
  } else if (parsed.numbers.empty() && !parsed.svg) {
    parsed.action = Action::kBatch;
  } else if (parsed.numbers.size() != 8) {
    parsed.action = Action::kUsageError;
    // The message counts what was given; with 3 operands it reads "3 numbers given, expected 8 (x
    // and y of four corners)", and with 1 it reads "1 number given".
    parsed.error = parsed.numbers.empty()
                       ? std::string("--svg needs the eight numbers of a figure")
                       : std::to_string(parsed.numbers.size()) +
                             (parsed.numbers.size() == 1 ? " number" : " numbers") +
                             " given, expected 8 (x and y of four corners)";
  } else {
    parsed.action = Action::kOne;
  }
  return parsed;
}

std::string_view Usage() noexcept {
  return "usage: incircle-check [--hex] X0 Y0 X1 Y1 X2 Y2 X3 Y3\n"
         "       incircle-check --svg X0 Y0 X1 Y1 X2 Y2 X3 Y3 > figure.svg\n"
         "       incircle-check [--hex] [--line-numbers] < figures.txt\n"
         "Tells whether a circle can be inscribed in the figure with corners\n"
         "(X0, Y0) .. (X3, Y3), given in order around it: writes Mozhno and the\n"
         "circle's centre and radius, or Nel'zya. Without corners it reads one\n"
         "figure a line (eight numbers; blank lines and # comments skipped) and\n"
         "writes one answer a line.\n"
         "  --hex           write the circle in hexadecimal floating point\n"
         "  --line-numbers  start each answer with its line's number (-n)\n"
         "  --svg           draw the figure's construction as SVG instead\n"
         "  --help          this help (-h);  --version  the version\n"
         "  --              the rest are numbers\n"
         "Exit status: 0 done, 1 output not written, 2 bad arguments or a line refused.\n";
}

}  // namespace incircle::check
