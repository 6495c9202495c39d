// SPDX-License-Identifier: MIT
// incircle-check's batch mode: figures per second over a million lines, and
// its ratio to a pass of the same reader and writer without the geometry
// (RunBatch's read-only mode, which answers every figure line "Nel'zya").
// The two passes alternate over the same file, and the medians are
// compared.
//
//   incircle_check_bench [LINES [REPETITIONS]]   time, into /dev/null (NUL)
//   incircle_check_bench --write FILE [LINES]    only write the lines, for
//                                                timing incircle-check itself
//
// The lines are a seeded mix in four equal shares: squares and kites, which
// have a circle, at every scale; rectangles; and corners drawn at random.

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Batch.h"
#include "Number.h"

namespace {

void AppendFigure(std::string& out, const std::array<double, 8>& numbers) {
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i != 0) {
      out += ' ';
    }
    incircle::check::AppendNumber(out, numbers[i], false);
  }
  out += '\n';
}

std::string Lines(std::size_t count) {
  std::mt19937_64 random(1213);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-300, 300);
  std::string text;
  text.reserve(count * 80);
  for (std::size_t i = 0; i < count; ++i) {
    const double scale = std::ldexp(1.0, exponent(random) / 10);
    const double x = unit(random) * scale;
    const double y = unit(random) * scale;
    const double a = std::fabs(unit(random)) * scale + scale / 4;
    const double b = std::fabs(unit(random)) * scale + scale / 4;
    switch (i % 4) {
      case 0:
        AppendFigure(text, {x, y, x, y + a, x + a, y + a, x + a, y});
        break;
      case 1:
        AppendFigure(text, {x, y, x - a, y + b, x, y + 2 * b + a, x + a, y + b});
        break;
      case 2:
        AppendFigure(text, {x, y, x, y + a, x + b, y + a, x + b, y});
        break;
      default:
        AppendFigure(text, {unit(random), unit(random), unit(random), unit(random), unit(random),
                            unit(random), unit(random), unit(random)});
        break;
    }
  }
  return text;
}

double Seconds(std::FILE* input, std::FILE* sink, bool readOnly) {
  std::rewind(input);
  const auto start = std::chrono::steady_clock::now();
  const incircle::check::BatchResult result =
      incircle::check::RunBatch(input, sink, stderr, {false, false, readOnly});
  const auto end = std::chrono::steady_clock::now();
  if (result.refusedLine || result.readFailed || result.writeFailed) {
    std::fprintf(stderr, "incircle_check_bench: the batch failed\n");
    std::exit(1);
  }
  return std::chrono::duration<double>(end - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "--write") {
    if (args.size() < 2) {
      std::fprintf(stderr, "usage: incircle_check_bench --write FILE [LINES]\n");
      return 2;
    }
    const std::size_t count = args.size() > 2 ? std::strtoull(argv[3], nullptr, 10) : 1000000;
    const std::string text = Lines(count);
    std::FILE* file = std::fopen(argv[2], "wb");
    const bool written =
        file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return file != nullptr && std::fclose(file) == 0 && written ? 0 : 1;
  }
  const std::size_t count = !args.empty() ? std::strtoull(argv[1], nullptr, 10) : 1000000;
  const int repetitions = args.size() > 1 ? std::atoi(argv[2]) : 5;
  const std::string text = Lines(count);
  std::FILE* input = std::tmpfile();
#ifdef _WIN32
  std::FILE* sink = std::fopen("NUL", "wb");
#else
  std::FILE* sink = std::fopen("/dev/null", "wb");
#endif
  if (input == nullptr || sink == nullptr ||
      std::fwrite(text.data(), 1, text.size(), input) != text.size()) {
    std::fprintf(stderr, "incircle_check_bench: no temporary file\n");
    return 1;
  }
  std::vector<double> answered;
  std::vector<double> readOnly;
  for (int i = 0; i < repetitions; ++i) {
    answered.push_back(Seconds(input, sink, false));
    readOnly.push_back(Seconds(input, sink, true));
  }
  const double withGeometry = Median(answered);
  const double without = Median(readOnly);
  const auto lines = static_cast<double>(count);
  std::printf("%zu lines (%.1f MB), median of %d passes each\n", count,
              static_cast<double>(text.size()) / 1e6, repetitions);
  std::printf("answered:   %.3f s, %.0f figures/s\n", withGeometry, lines / withGeometry);
  std::printf("read-write: %.3f s, %.0f lines/s\n", without, lines / without);
  std::printf("ratio: %.2f\n", withGeometry / without);
  return 0;
}
