// SPDX-License-Identifier: MIT
#pragma once

// The crossing of two lines, rounded once: what MeetingPoint gives.

#include <optional>

#include "Utmypoint.h"

namespace incircle::kernel {

// How far, at most, each coordinate of the crossing is moved before it is
// rounded to nearest, in units in the last place of the largest coordinate
// of the crossing and the four points (docs/proofs/meeting-point.md).
inline constexpr double kCrossingMoveUlps = 0x1p-10;

// The point where the line through p0 and p1 crosses the line through p2
// and p3, for finite points with p0 != p1 and p2 != p3. No value when the
// lines are parallel or the same, or when the crossing is beyond the range
// of a double.
[[nodiscard]] std::optional<TMyPoint> Crossing(TMyPoint p0, TMyPoint p1, TMyPoint p2,
                                               TMyPoint p3) noexcept;

}  // namespace incircle::kernel
