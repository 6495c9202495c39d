// SPDX-License-Identifier: MIT
#include "Output.h"

#include <cerrno>
#include <cstring>

namespace incircle::check {

bool Write(std::FILE* stream, std::string_view text) noexcept {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

// ferror also reports an earlier failed fwrite whose error stayed on the stream, even when this
// flush succeeds.
bool Finish(std::FILE* stream) noexcept {
  const bool flushed = std::fflush(stream) == 0;
  return flushed && std::ferror(stream) == 0;
}

void ReportWriteFailure(std::FILE* errors) noexcept {
  // errno is saved first, because the fputs calls below may change it.
  const int error = errno;
  std::fputs("incircle-check: cannot write the answers", errors);
  if (error != 0) {
    std::fputs(": ", errors);
    std::fputs(std::strerror(error), errors);
  }
  std::fputc('\n', errors);
}

}  // namespace incircle::check
