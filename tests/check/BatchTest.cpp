// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include "Batch.h"

namespace {

// Closes the file when its File goes out of scope, so every temporary file is released, failed
// tests included.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Writes text into a fresh temporary file and rewinds it so that reading starts at its beginning;
// empty text is not written. A null File means tmpfile failed.
File TemporaryWith(const std::string& text) {
  File file(std::tmpfile());
  if (file && !text.empty()) {
    std::fwrite(text.data(), 1, text.size(), file.get());
    std::rewind(file.get());
  }
  return file;
}

// Rewinds first, since the writer leaves the position at the end; reads 4096-byte blocks until
// fread returns 0.
std::string Contents(std::FILE* file) {
  std::rewind(file);
  std::string text;
  std::array<char, 4096> block{};
  std::size_t got = 0;
  while ((got = std::fread(block.data(), 1, block.size(), file)) > 0) {
    text.append(block.data(), got);
  }
  return text;
}

struct BatchRun {
  incircle::check::BatchResult result;
  std::string output;
  std::string errors;
};

// On a missing temporary file the test is failed and an empty run returned, so the expectations
// that follow fail instead of crashing.
BatchRun RunOn(const std::string& input, const incircle::check::BatchOptions& options = {}) {
  const File in = TemporaryWith(input);
  const File out(std::tmpfile());
  const File err(std::tmpfile());
  if (!in || !out || !err) {
    ADD_FAILURE() << "no temporary file";
    return {};
  }
  const incircle::check::BatchResult result =
      incircle::check::RunBatch(in.get(), out.get(), err.get(), options);
  return {result, Contents(out.get()), Contents(err.get())};
}

// Lines of every length from 1 to beyond the reader's block, so that line
// ends fall everywhere in and around the blocks it reads: each figure is
// answered once, in order, whatever the padding around its numbers.
TEST(RunBatch, AnswersEveryLineWhereverTheBlocksEnd) {
  std::string input;
  std::string expected;
  // Paddings 0, 997, 1994 and so on to 69790 give 71 pairs of lines: leading spaces run to padding
  // % 3000, trailing tabs grow to 69790, so line ends fall at many offsets.
  for (std::size_t padding = 0; padding < 70000; padding += 997) {
    input +=
        std::string(padding % 3000, ' ') + "0 0 0 3 3 3 3 0" + std::string(padding, '\t') + "\n";
    input += "0 0 0 2 4 2 4 0\n";
    expected += "Mozhno 1.5 1.5 1.5\nNel'zya\n";
  }
  input += "0 0 0 3 3 3 3 0";  // the last line, without its end of line
  expected += "Mozhno 1.5 1.5 1.5\n";
  const BatchRun run = RunOn(input);
  EXPECT_EQ(run.output, expected);
  EXPECT_EQ(run.errors, "");
  EXPECT_FALSE(run.result.refusedLine || run.result.readFailed || run.result.writeFailed);
}

TEST(RunBatch, NamesTheRefusedLinesAndAnswersTheOthers) {
  const BatchRun run =
      RunOn("# figures\n0 0 0 3 3 3 3 0\n1 2 x\n\n0 0 0 2 4 2 4 0\n", {false, true, false});
  EXPECT_EQ(run.output, "2 Mozhno 1.5 1.5 1.5\n5 Nel'zya\n");
  EXPECT_EQ(run.errors, "incircle-check: line 3, number 3: \"x\" is not a number\n");
  EXPECT_TRUE(run.result.refusedLine);
  EXPECT_FALSE(run.result.writeFailed);
}

TEST(RunBatch, ReadOnlyAnswersWithoutTheGeometry) {
  // With the third option set, even the square is answered Nel'zya: the line is read but the
  // geometry is not asked.
  const BatchRun run = RunOn("0 0 0 3 3 3 3 0\n", {false, false, true});
  EXPECT_EQ(run.output, "Nel'zya\n");
}

}  // namespace
