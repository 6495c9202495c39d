// SPDX-License-Identifier: MIT
// No function of the library writes errno: a caller's errno is its own,
// whatever the library is given (overflow, underflow, subnormals, NaN and
// infinities).

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "Figures.h"
#include "Utmypoint.h"
#include "Utmyrectangle.h"

namespace {

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kMin = std::numeric_limits<double>::min();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Coordinates at every extreme, of both signs: the squares and products of
// these overflow, underflow, or are not numbers.
constexpr std::array<double, 14> kExtremes{0.0,         1.0,      kTiny,   3 * kTiny, kMin,
                                           0x1.8p-1022, 0x1p-540, 0x1p511, 1e308,     kMax,
                                           -kMax,       -kTiny,   kInf,    kNaN};

std::vector<TMyPoint> ExtremePoints() {
  std::vector<TMyPoint> points;
  for (const double x : kExtremes) {
    for (const double y : kExtremes) {
      points.emplace_back(x, y);
      points.emplace_back(-y, x);
    }
  }
  return points;
}

// errno set to 0, the call made, errno read: still 0.
template <typename Call>
void ExpectNoErrno(const char* name, std::initializer_list<TMyPoint> points, Call call) {
  errno = 0;
  static_cast<void>(call());
  const int written = errno;
  EXPECT_EQ(written, 0) << name << " wrote errno " << written << " for "
                        << figures::Describe(points);
}

TEST(Errno, NoFunctionWritesItOnExtremeInput) {
  const std::vector<TMyPoint> points = ExtremePoints();
  for (const TMyPoint a : points) {
    ExpectNoErrno("Length", {a}, [&] { return a.Length(); });
    for (const TMyPoint b : points) {
      ExpectNoErrno("Cross", {a, b}, [&] { return Cross(a, b); });
      ExpectNoErrno("DistanceTo", {a, b}, [&] { return a.DistanceTo(b); });
    }
  }
  std::mt19937_64 random(1074);
  std::uniform_int_distribution<std::size_t> any(0, points.size() - 1);
  for (int i = 0; i < 100000; ++i) {
    const std::array<TMyPoint, 4> p{points[any(random)], points[any(random)], points[any(random)],
                                    points[any(random)]};
    ExpectNoErrno("MeetingPoint", {p[0], p[1], p[2], p[3]},
                  [&] { return MeetingPoint(p[0], p[1], p[2], p[3]); });
    ExpectNoErrno("BisectorPoint", {p[0], p[1], p[2]},
                  [&] { return BisectorPoint(p[0], p[1], p[2]); });
    TMyRectangle figure;
    figure.corners = p;
    ExpectNoErrno("CanInscribeCircle", {p[0], p[1], p[2], p[3]},
                  [&] { return figure.CanInscribeCircle(); });
    if (HasFailure()) {
      return;
    }
  }
  // Crossings beyond the range, and ones that underflow.
  ExpectNoErrno("MeetingPoint", {}, [] {
    return MeetingPoint({kMax, 0}, {kMax, 1}, {-kMax, -kMax}, {kMax, std::nextafter(-kMax, 0.0)});
  });
  ExpectNoErrno("MeetingPoint", {}, [] {
    return MeetingPoint({0, 0}, {kTiny, kTiny}, {0, 3 * kTiny}, {kTiny, 2 * kTiny});
  });
  // A figure of the largest size and one of the smallest.
  TMyRectangle huge;
  huge.corners = {TMyPoint(-kMax, -kMax), TMyPoint(-kMax, kMax), TMyPoint(kMax, kMax),
                  TMyPoint(kMax, -kMax)};
  ExpectNoErrno("CanInscribeCircle", {}, [&] { return huge.CanInscribeCircle(); });
  TMyRectangle tiny;
  tiny.corners = {TMyPoint(0, 0), TMyPoint(0, kTiny), TMyPoint(kTiny, kTiny), TMyPoint(kTiny, 0)};
  ExpectNoErrno("CanInscribeCircle", {}, [&] { return tiny.CanInscribeCircle(); });
}

}  // namespace
