// SPDX-License-Identifier: MIT
#include "Batch.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "Line.h"
#include "Output.h"

namespace incircle::check {

namespace {

// Answers are gathered into a block of about this size before each write.
constexpr std::size_t kOutputBlock = 1U << 16U;

// Holds the state shared across one batch: the line count, the answers not yet written and the
// result. Line is called once for each input line in order, and Finish once at the end.
class Answering {
 public:
  Answering(std::FILE* output, std::FILE* errors, const BatchOptions& options)
      : output_(output), errors_(errors), options_(options) {}

  void Line(std::string_view line) {
    // Every line is counted, blank and comment lines too, so the numbers in answers and errors are
    // those of the input.
    ++lineNumber_;
    const LineReading reading = ReadLine(line);
    if (reading.kind == LineKind::kNothing) {
      return;
    }
    if (reading.kind != LineKind::kFigure) {
      result_.refusedLine = true;
      // What came before goes out first, so that answers and errors on one
      // terminal read in order.
      Flush();
      const std::string message =
          "incircle-check: line " + std::to_string(lineNumber_) + DescribeFault(reading) + "\n";
      std::fwrite(message.data(), 1, message.size(), errors_);
      return;
    }
    if (options_.lineNumbers) {
      pending_ += std::to_string(lineNumber_);
      pending_ += ' ';
    }
    // With readOnly each figure line gets Nel'zya and its numbers are not answered.
    if (options_.readOnly) {
      pending_ += "Nel'zya\n";
    } else {
      AppendAnswer(pending_, reading.numbers, options_.hexadecimal);
    }
    // Answers go out in blocks of about 65536 bytes, which keeps pending_ bounded for any length
    // of input.
    if (pending_.size() >= kOutputBlock) {
      Flush();
    }
  }

  void Flush() {
    // Once a write has failed nothing more is written, but pending_ is still cleared so it does
    // not grow.
    if (!pending_.empty() && !result_.writeFailed) {
      // errno is cleared so that whatever it holds after a failing write was set by that write.
      errno = 0;
      if (!Write(output_, pending_)) {
        Fail();
      }
    }
    pending_.clear();
  }

  BatchResult Finish() {
    Flush();
    if (!result_.writeFailed) {
      errno = 0;
      if (!check::Finish(output_)) {
        Fail();
      }
    }
    return result_;
  }

  void ReadFailed() {
    result_.readFailed = true;
    // The line that failed to read has not been counted yet, hence the + 1.
    std::fprintf(errors_, "incircle-check: cannot read line %zu: %s\n", lineNumber_ + 1,
                 std::strerror(errno));
  }

 private:
  void Fail() {
    result_.writeFailed = true;
    ReportWriteFailure(errors_);
  }

  std::FILE* output_;
  std::FILE* errors_;
  BatchOptions options_;
  BatchResult result_;
  std::size_t lineNumber_ = 0;
  std::string pending_;
};

}  // namespace

BatchResult RunBatch(std::FILE* input, std::FILE* output, std::FILE* errors,
                     const BatchOptions& options) {
  Answering answering(output, errors, options);
  std::array<char, kOutputBlock> block{};
  // The part of a line that the last block ended in.
  std::string partial;
  while (true) {
    const std::size_t got = std::fread(block.data(), 1, block.size(), input);
    std::string_view rest(block.data(), got);
    // A line lying wholly in this block is passed as a view into it; one begun in an earlier block
    // is gathered in partial first.
    while (!rest.empty()) {
      const std::size_t end = rest.find('\n');
      if (end == std::string_view::npos) {
        partial.append(rest);
        break;
      }
      if (partial.empty()) {
        answering.Line(rest.substr(0, end));
      } else {
        partial.append(rest.substr(0, end));
        answering.Line(partial);
        partial.clear();
      }
      rest.remove_prefix(end + 1);
    }
    // A short read means end of input or an error. A last line with no end of line is answered
    // only when the read did not fail.
    if (got < block.size()) {
      if (std::ferror(input) != 0) {
        answering.ReadFailed();
      } else if (!partial.empty()) {
        // The last line, without its end of line.
        answering.Line(partial);
      }
      break;
    }
  }
  return answering.Finish();
}

}  // namespace incircle::check
