// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>

namespace incircle::exact {

// The magnitudes for which a stage's error analysis holds: zero, or from
// `smallest` to `largest`, where its products neither overflow nor lose
// bits to underflow. Every stage that needs one states it as such a range,
// so that its guard and its proof name the same two numbers.
struct MagnitudeRange {
  double smallest = 0.0;
  double largest = 0.0;

  [[nodiscard]] bool Contains(double value) const noexcept {
    const double magnitude = std::fabs(value);
    return magnitude == 0.0 || (magnitude >= smallest && magnitude <= largest);
  }
};

}  // namespace incircle::exact
