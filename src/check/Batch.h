// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>

// Batch mode: one figure a line in, one answer a line out, in order and in
// constant memory (but for the longest line).
namespace incircle::check {

struct BatchOptions {
  bool hexadecimal = false;
  bool lineNumbers = false;
  // Read and write only: every figure line is answered "Nel'zya" without
  // the geometry, so that a benchmark can time the rest.
  bool readOnly = false;
};

struct BatchResult {
  bool refusedLine = false;  // a line was refused, and said so on stderr
  bool readFailed = false;   // input could not be read (said so on stderr)
  bool writeFailed = false;  // output could not be written (said so on stderr)
};

// Reads lines from input to its end, answers each figure line on output,
// and says on errors what is wrong with a line: "incircle-check: line 3,
// number 5: "abc" is not a number". Flushes output at the end.
[[nodiscard]] BatchResult RunBatch(std::FILE* input, std::FILE* output, std::FILE* errors,
                                   const BatchOptions& options);

}  // namespace incircle::check
