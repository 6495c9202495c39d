// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <random>

#include "Figures.h"
#include "Utmyrectangle.h"

namespace {

using figures::Outline;

class TangentialFigures : public testing::Test {
 protected:
  Outline AroundTheUnitCircle() { return figures::DrawnAroundTheUnitCircle(random_); }

  // Moved by up to 1000 times its size, then scaled by 10^-100 to 10^100.
  TMyRectangle Placed(const Outline& outline) {
    double size = 0;
    for (const TMyPoint corner : outline) {
      size = std::max(size, corner.Length());
    }
    // The shift is 0 to 1000 times the figure's size, in a direction drawn uniformly over a full
    // turn.
    const double away = std::uniform_real_distribution<double>(0, 1000)(random_) * size;
    const double direction =
        std::uniform_real_distribution<double>(0, 2 * std::numbers::pi)(random_);
    // The exponent is uniform on [-100, 100]; for example, an exponent of 2.5 gives a scale of
    // about 316.
    const double scale = std::pow(10.0, std::uniform_real_distribution<double>(-100, 100)(random_));
    const TMyPoint shift(away * std::cos(direction), away * std::sin(direction));
    TMyRectangle figure;
    for (std::size_t i = 0; i < 4; ++i) {
      // The shift is added before scaling, so the offset keeps its ratio to the figure's size at
      // every scale.
      figure.corners[i] = (outline[i] + shift) * scale;
    }
    return figure;
  }

  // The fixed seed draws the same figures on every run, so a failing index repeats.
  std::mt19937_64 random_{31337};
};

TEST_F(TangentialFigures, HaveAnIncircleAtAnyPlaceAndScale) {
  for (int i = 0; i < 50000; ++i) {
    const TMyRectangle figure = Placed(AroundTheUnitCircle());
    ASSERT_TRUE(figure.CanInscribeCircle())
        << i << ": " << figure.corners[0].x << " " << figure.corners[0].y << " / "
        << figure.corners[2].x << " " << figure.corners[2].y;
  }
}

// Gives |a+c-b-d| / perimeter, which is zero when opposite side sums agree. For sides 3,2,2,2 it
// is |5-4|/9 ≈ 0.11.
[[nodiscard]] double PitotDefect(const Outline& o) {
  // Side i runs from corner i to the next corner, wrapping from 3 back to 0.
  const auto side = [&](std::size_t i) { return o[i].DistanceTo(o[(i + 1) % 4]); };
  const double perimeter = side(0) + side(1) + side(2) + side(3);
  return std::fabs(side(0) + side(2) - side(1) - side(3)) / perimeter;
}

// One corner slid along one of its sides: the sides it touches change by
// different amounts, the opposite sums no longer agree, and no circle fits.
TEST_F(TangentialFigures, LoseItWhenOneCornerSlidesAlongItsSide) {
  std::uniform_real_distribution<double> magnitude(-6, -1);
  std::uniform_int_distribution<std::size_t> which(0, 3);
  int tried = 0;
  for (int i = 0; i < 50000; ++i) {
    Outline outline = AroundTheUnitCircle();
    const std::size_t corner = which(random_);
    // On even i the corner moves toward the corner after it; on odd i it moves toward the corner
    // before it, (corner+3)%4.
    const std::size_t towards = (corner + (i % 2 == 0 ? 1 : 3)) % 4;
    // The slide is 10^-6 to 10^-1 of the side's length, and negative on every third i, moving the
    // corner outward along the side's extension.
    const double slide = std::pow(10.0, magnitude(random_)) * (i % 3 == 0 ? -1 : 1);
    outline[corner] = outline[corner] + (outline[towards] - outline[corner]) * slide;
    // A defect below 1e-6 of the perimeter leaves the figure too near tangential to expect a
    // failure, so it is skipped.
    if (PitotDefect(outline) < 1e-6) {
      continue;
    }
    ++tried;
    const TMyRectangle figure = Placed(outline);
    ASSERT_FALSE(figure.CanInscribeCircle()) << i << ": defect " << PitotDefect(outline);
  }
  // At least 40000 of the 50000 tries must survive the skip.
  EXPECT_GT(tried, 40000);
}

}  // namespace
