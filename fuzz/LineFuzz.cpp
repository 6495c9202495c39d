// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to incircle-check's reader: each line to ReadLine,
// and the whole input to the batch, and checks what must hold for every
// input, beyond not crashing under the sanitizers: a figure's eight numbers
// are finite and read back from what AppendNumber writes, bit for bit; a
// refused line names a field that is there and at fault; and the batch
// writes exactly one answer for each figure line, in order, and one error
// line for each refused line.

#include <stdio.h>  // NOLINT(modernize-deprecated-headers): fmemopen, open_memstream: POSIX, as libFuzzer's platforms are

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Batch.h"
#include "Line.h"
#include "Number.h"

namespace {

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "LineFuzz: %s\n", what);
    std::abort();
  }
}

void CheckNumberRoundTrip(double value) {
  for (const bool hexadecimal : {false, true}) {
    std::string text;
    incircle::check::AppendNumber(text, value, hexadecimal);
    const incircle::check::NumberReading back = incircle::check::ReadNumber(text);
    Require(back.error == incircle::check::NumberError::kNone, "a written number is not read back");
    Require(std::bit_cast<std::uint64_t>(back.value) == std::bit_cast<std::uint64_t>(value),
            "a written number reads back as another double");
  }
}

// What the batch must write for one line: the number of answer lines and
// of error lines.
struct Expected {
  std::size_t answers = 0;
  std::size_t errors = 0;
  std::string output;
};

void CheckLine(std::string_view line, Expected& expected) {
  using incircle::check::LineKind;
  const incircle::check::LineReading reading = incircle::check::ReadLine(line);
  switch (reading.kind) {
    case LineKind::kNothing:
      break;
    case LineKind::kFigure:
      for (const double number : reading.numbers) {
        Require(std::isfinite(number), "a figure with a number that is not finite");
        CheckNumberRoundTrip(number);
      }
      ++expected.answers;
      incircle::check::AppendAnswer(expected.output, reading.numbers, false);
      break;
    case LineKind::kBadNumber:
    case LineKind::kTooMany: {
      Require(reading.field >= 1 && reading.field <= 9, "a field out of count");
      Require(reading.kind != LineKind::kTooMany || reading.field == 9,
              "too many, not at the ninth");
      Require(!reading.text.empty() && reading.text.data() >= line.data() &&
                  reading.text.data() + reading.text.size() <= line.data() + line.size(),
              "the field at fault is not within the line");
      if (reading.kind == LineKind::kBadNumber) {
        Require(incircle::check::ReadNumber(reading.text).error == reading.error,
                "the field at fault reads otherwise alone");
      }
      ++expected.errors;
      break;
    }
    case LineKind::kTooFew:
      Require(reading.count >= 1 && reading.count < 8, "too few, but not 1 to 7");
      ++expected.errors;
      break;
  }
}

std::size_t CountLines(std::string_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  Expected expected;
  std::string_view rest = input;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    CheckLine(rest.substr(0, end), expected);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }

  if (size == 0) {
    return 0;
  }
  std::string copy(input);
  FILE* in = fmemopen(copy.data(), copy.size(), "r");
  char* outText = nullptr;
  std::size_t outSize = 0;
  FILE* out = open_memstream(&outText, &outSize);
  char* errText = nullptr;
  std::size_t errSize = 0;
  FILE* err = open_memstream(&errText, &errSize);
  Require(in != nullptr && out != nullptr && err != nullptr, "no memory stream");
  const incircle::check::BatchResult result = incircle::check::RunBatch(in, out, err, {});
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  const std::string_view output(outText, outSize);
  Require(!result.writeFailed && !result.readFailed, "a memory stream failed");
  Require(result.refusedLine == (expected.errors > 0), "refused lines, and not said so");
  Require(CountLines(output) == expected.answers, "not one answer for each figure line");
  Require(output == expected.output, "the batch answered otherwise than line by line");
  Require(CountLines(std::string_view(errText, errSize)) == expected.errors,
          "not one error line for each refused line");
  std::free(outText);
  std::free(errText);
  return 0;
}
