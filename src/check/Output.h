// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <string_view>

// Writing to a stream, and saying once, on standard error, when it failed:
// an answer that never reached its reader must not pass for success.
namespace incircle::check {

// Writes text; false when it could not be written.
[[nodiscard]] bool Write(std::FILE* stream, std::string_view text) noexcept;

// Flushes the stream; false when it or an earlier write failed.
[[nodiscard]] bool Finish(std::FILE* stream) noexcept;

// "incircle-check: cannot write the answers: No space left on device",
// with errno's message as it is now.
void ReportWriteFailure(std::FILE* errors) noexcept;

}  // namespace incircle::check
