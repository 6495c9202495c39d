// SPDX-License-Identifier: MIT
#pragma once

// The cross product a.x * b.y - a.y * b.x, named by what each form
// guarantees:
// - RoundedCross: the plain formula, rounded as written, for where its size
//   matters and not its exact sign;
// - ExactSignCross: inline, its sign exact where the inputs allow it (the
//   public Cross on its fast path, and the figure test's benchmarks);
// - FaithfulCross: within a unit in the last place, its sign exact, for any
//   finite vectors: the exact stage behind the other two.
// The crossing of two lines needs the exact value as a pair: that lives
// with it, in Crossing.cpp.

#include <cmath>

#include "Utmypoint.h"
#include "exact/FloatingPointTarget.h"
#include "exact/MagnitudeRange.h"

namespace incircle::kernel {

[[nodiscard]] constexpr double RoundedCross(TMyPoint a, TMyPoint b) noexcept {
  return a.x * b.y - a.y * b.x;
}

// Coordinates whose products lie within [2^-960, 2^960] and are multiples of
// 2^-1064, where ExactSignCross's sign is proven exact on every target
// (docs/proofs/cross.md).
inline constexpr exact::MagnitudeRange kExactSignCrossRange{0x1p-480, 0x1p480};

// Finite vectors: the cross product within a unit in the last place, its
// sign exact; infinite beyond the range of a double, and a value too small
// for one is the smallest double of its sign, not zero. Out of line: rare,
// and it costs its callers' fast path nothing.
[[nodiscard]] double FaithfulCross(TMyPoint a, TMyPoint b) noexcept;

// The cross product with its exact sign, zero exactly when the vectors are
// parallel: for coordinates in kExactSignCrossRange on every target, and
// for any finite ones where the target does not fuse and the products do
// not overflow (docs/proofs/cross.md). No product is left for a compiler to
// fuse.
[[nodiscard]] inline double ExactSignCross(TMyPoint a, TMyPoint b) noexcept {
  INCIRCLE_UNFUSED_PRODUCTS
  if constexpr (exact::kFusedMultiplyAdd) {
    // Kahan's 2 by 2 determinant: the rounding error of one product,
    // recovered exactly, is added back to the other, and the result lies
    // within two units in the last place of the exact value (Jeannerod,
    // Louvet and Muller, 2013). Only where the target fuses: elsewhere
    // std::fma is a library routine, slow, and on MinGW-w64 wrong in its
    // last bits.
    const double w = a.y * b.x;
    const double error = std::fma(-a.y, b.x, w);  // w - a.y * b.x, exactly
    return std::fma(a.x, b.y, -w) + error;
  } else {
    // Unfused, the plain formula's sign is never wrong; only a tie of the
    // two products, rounded alike, needs the exact stage.
    const double plain = a.x * b.y - a.y * b.x;
    if (plain != 0.0) {
      return plain;
    }
    return FaithfulCross(a, b);
  }
}

}  // namespace incircle::kernel
