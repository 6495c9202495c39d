// SPDX-License-Identifier: MIT
// incircle-check: whether a circle can be inscribed in the figures users
// bring, given on the command line or one a line on standard input.
#include <incircle/Utmypoint.h>
#include <incircle/Utmyrectangle.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <span>
#include <string>

#include "Arguments.h"
#include "Batch.h"
#include "Line.h"
#include "Number.h"
#include "Output.h"
#include "Svg.h"

namespace {

using incircle::check::Action;

// Exit status: 1 when input or output failed, 2 for a refused number, line or usage, and 0
// otherwise.
constexpr int kWriteFailed = 1;
constexpr int kRefused = 2;

// Writes text to standard output as the whole of the program's answer.
int Answer(const std::string& text) {
  // errno is cleared so that ReportWriteFailure adds an error message only when this write set
  // one.
  errno = 0;
  if (!incircle::check::Write(stdout, text) || !incircle::check::Finish(stdout)) {
    incircle::check::ReportWriteFailure(stderr);
    return kWriteFailed;
  }
  return 0;
}

// The eight numbers are read in order, and the first bad one ends the run. It is reported with its
// place counted from 1, such as "number 3", and the program returns 2 with nothing written to
// standard output.
int AnswerOne(const incircle::check::Arguments& arguments) {
  std::array<double, incircle::check::kNumbersPerFigure> numbers{};
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const incircle::check::NumberReading reading =
        incircle::check::ReadNumber(arguments.numbers[i]);
    if (reading.error != incircle::check::NumberError::kNone) {
      std::fprintf(stderr, "incircle-check: number %zu: %s %s\n", i + 1,
                   incircle::check::Quoted(arguments.numbers[i]).c_str(),
                   std::string(incircle::check::Describe(reading.error)).c_str());
      return kRefused;
    }
    numbers[i] = reading.value;
  }
  std::string text;
  if (arguments.svg) {
    // Corners are built the same way as in AppendAnswer: corner i takes numbers 2i and 2i+1.
    std::array<TMyPoint, 4> corners;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      corners[i] = TMyPoint(numbers[2 * i], numbers[2 * i + 1]);
    }
    // The picture always uses fitted framing. The hexadecimal option has no effect on it.
    text =
        incircle::check::DrawConstruction(corners, "The figure given, its bisectors and crossings",
                                          incircle::check::Framing::kFitted);
  } else {
    incircle::check::AppendAnswer(text, numbers, arguments.hexadecimal);
  }
  return Answer(text);
}

}  // namespace

int main(int argc, char** argv) {
  // argv[0] is skipped. The empty check guards a start with argc of 0.
  const std::span<const char* const> all(argv, static_cast<std::size_t>(argc));
  const incircle::check::Arguments arguments =
      incircle::check::ParseArguments(all.empty() ? all : all.subspan(1));
  switch (arguments.action) {
    case Action::kHelp:
      return Answer(std::string(incircle::check::Usage()));
    case Action::kVersion:
      return Answer("incircle-check " INCIRCLE_VERSION "\n");
    case Action::kUsageError:
      std::fprintf(stderr, "incircle-check: %s\nTry 'incircle-check --help'.\n",
                   arguments.error.c_str());
      return kRefused;
    case Action::kOne:
      return AnswerOne(arguments);
    case Action::kBatch:
      break;
  }
  // readOnly is false here, so every figure line gets its full answer.
  const incircle::check::BatchResult result = incircle::check::RunBatch(
      stdin, stdout, stderr, {arguments.hexadecimal, arguments.lineNumbers, false});
  // A read or write failure wins over refused lines: the exit status is then 1, not 2.
  if (result.writeFailed || result.readFailed) {
    return kWriteFailed;
  }
  return result.refusedLine ? kRefused : 0;
}
