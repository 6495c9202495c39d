// SPDX-License-Identifier: MIT
#pragma once

// Every bound of the library is proven for binary64 arithmetic rounded to
// nearest, with subnormals kept and no exception trapping. A caller may
// have set another rounding mode (fesetround), flushing to zero or a trap;
// and the flags that the library's own arithmetic raises (inexact,
// underflow, an overflow it tests for) are none of the caller's business.
// So each public function works inside a RoundToNearest: made, it puts the
// floating-point environment into that default state; destroyed, it puts
// the caller's back exactly as it was, its rounding mode and its exception
// flags. The one place where the library touches that environment.

#if defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#else
#include <cfenv>
#endif

namespace incircle::exact {

#if defined(__x86_64__) || defined(_M_X64)

// On x86-64 doubles are computed by SSE2, whose one register, MXCSR, holds
// the exception flags (bits 0 to 5) and everything that controls the
// arithmetic: denormals read as zero (6), the exception masks (7 to 12), the
// rounding mode (13, 14) and flush to zero (15). Reading it costs a cycle
// or two, but reading it waits for every operation before it to finish, as
// it holds their flags: so it is read once, on entry, and written there only
// when the caller's control differs from the default (rarely), and written
// back at the end unread, which measured cheaper than reading it again to
// see whether a flag was raised (docs/performance.md).
class RoundToNearest {
 public:
  RoundToNearest() noexcept : saved_(_mm_getcsr()) {
    if ((saved_ & kControlBits) != kDefaultControl) {
      _mm_setcsr((saved_ & ~kControlBits) | kDefaultControl);
    }
  }
  ~RoundToNearest() { _mm_setcsr(saved_); }
  RoundToNearest(const RoundToNearest&) = delete;
  RoundToNearest& operator=(const RoundToNearest&) = delete;
  RoundToNearest(RoundToNearest&&) = delete;
  RoundToNearest& operator=(RoundToNearest&&) = delete;

 private:
  // Everything but the six flags.
  static constexpr unsigned kControlBits = 0xffc0U;
  // Every exception masked, to nearest, subnormals neither read as zero nor
  // flushed: the state a program starts in.
  static constexpr unsigned kDefaultControl = 0x1f80U;
  unsigned saved_;
};

#else

// Elsewhere (ARM64 among them) through <cfenv>: the caller's environment
// saved, the default one installed (to nearest, no trap, no flush to zero,
// no flag), and the caller's put back whole.
class RoundToNearest {
 public:
  RoundToNearest() noexcept {
    std::fegetenv(&saved_);
    std::fesetenv(FE_DFL_ENV);
  }
  ~RoundToNearest() { std::fesetenv(&saved_); }
  RoundToNearest(const RoundToNearest&) = delete;
  RoundToNearest& operator=(const RoundToNearest&) = delete;
  RoundToNearest(RoundToNearest&&) = delete;
  RoundToNearest& operator=(RoundToNearest&&) = delete;

 private:
  std::fenv_t saved_{};
};

#endif

}  // namespace incircle::exact
