// SPDX-License-Identifier: MIT
#include "Svg.h"

#include <incircle/Utmyrectangle.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <optional>

namespace incircle::check {

namespace {

constexpr double kDocsPixelsPerUnit = 60.0;
constexpr double kMarginPixels = 60.0;
constexpr double kFittedPixels = 480.0;
// Far enough off any picture, near enough that "%.1f" stays short.
constexpr double kFarPixels = 1.0e6;
constexpr double kCaptionPixels = 30.0;

// One decimal, and never "-0.0"; a point beyond the edge is held there, far
// off, and what is no number at all is written as 0.
std::string Fixed(double value) {
  std::array<char, 32> text{};
  const double held = std::isnan(value) ? 0.0 : std::clamp(value, -kFarPixels, kFarPixels);
  const double rounded = std::round(held * 10.0) / 10.0;
  std::snprintf(text.data(), text.size(), "%.1f", rounded == 0.0 ? 0.0 : rounded);
  return text.data();
}

// Plane coordinates to pixels: each point is first multiplied by a power of
// two (exactly, but for what falls below the subnormals) that brings the
// corners' coordinates to at most 1, so that their differences cannot
// overflow, whatever the figure's scale.
class Canvas {
 public:
  Canvas(const std::array<TMyPoint, 4>& corners, Framing framing) {
    if (framing == Framing::kFitted) {
      double largest = 0.0;
      for (const TMyPoint p : corners) {
        largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
      }
      int exponent = 0;
      (void)std::frexp(largest, &exponent);
      scaleExponent_ = -exponent;
    }
    lowest_ = Scaled(corners[0]);
    highest_ = lowest_;
    for (const TMyPoint corner : corners) {
      const TMyPoint p = Scaled(corner);
      lowest_ = {std::min(lowest_.x, p.x), std::min(lowest_.y, p.y)};
      highest_ = {std::max(highest_.x, p.x), std::max(highest_.y, p.y)};
    }
    if (framing == Framing::kFitted) {
      const double span = std::max(highest_.x - lowest_.x, highest_.y - lowest_.y);
      pixelsPerUnit_ = span > 0.0 ? kFittedPixels / span : kFittedPixels;
      // A span of a few subnormals would make it infinite.
      pixelsPerUnit_ = std::min(pixelsPerUnit_, 0x1p1000);
    }
    marginUnits_ = kMarginPixels / pixelsPerUnit_;
  }

  [[nodiscard]] TMyPoint Scaled(TMyPoint p) const {
    return {std::ldexp(p.x, scaleExponent_), std::ldexp(p.y, scaleExponent_)};
  }
  [[nodiscard]] double Pixels(double length) const {
    return std::ldexp(length, scaleExponent_) * pixelsPerUnit_;
  }
  [[nodiscard]] double Width() const {
    return (highest_.x - lowest_.x + 2 * marginUnits_) * pixelsPerUnit_;
  }
  [[nodiscard]] double Height() const {
    return (highest_.y - lowest_.y + 2 * marginUnits_) * pixelsPerUnit_ + kCaptionPixels;
  }
  // y grows upwards in the plane and downwards on the page.
  [[nodiscard]] double PixelX(TMyPoint p) const {
    return (Scaled(p).x - lowest_.x + marginUnits_) * pixelsPerUnit_;
  }
  [[nodiscard]] double PixelY(TMyPoint p) const {
    return (highest_.y - Scaled(p).y + marginUnits_) * pixelsPerUnit_;
  }
  [[nodiscard]] std::string X(TMyPoint p) const { return Fixed(PixelX(p)); }
  [[nodiscard]] std::string Y(TMyPoint p) const { return Fixed(PixelY(p)); }
  [[nodiscard]] std::string At(TMyPoint p, std::string_view xName, std::string_view yName) const {
    return std::string(xName) + "=\"" + X(p) + "\" " + std::string(yName) + "=\"" + Y(p) + "\"";
  }

 private:
  int scaleExponent_ = 0;
  double pixelsPerUnit_ = kDocsPixelsPerUnit;
  double marginUnits_ = 1.0;
  TMyPoint lowest_;
  TMyPoint highest_;
};

class Writer {
 public:
  explicit Writer(const Canvas& canvas) : canvas_(canvas) {}

  void Line(TMyPoint from, TMyPoint to, std::string_view style) {
    svg_ += "  <line " + canvas_.At(from, "x1", "y1") + " " + canvas_.At(to, "x2", "y2") + " ";
    svg_ += style;
    svg_ += "/>\n";
  }
  void Dot(TMyPoint at, double radiusPixels, std::string_view style) {
    svg_ += "  <circle " + canvas_.At(at, "cx", "cy") + " r=\"" + Fixed(radiusPixels) + "\" ";
    svg_ += style;
    svg_ += "/>\n";
  }
  void Label(TMyPoint at, double dx, double dy, std::string_view text, std::string_view style) {
    svg_ += "  <text x=\"" + Fixed(canvas_.PixelX(at) + dx) + "\" y=\"" +
            Fixed(canvas_.PixelY(at) + dy) + "\" ";
    svg_ += style;
    svg_ += ">";
    svg_ += text;
    svg_ += "</text>\n";
  }
  std::string& Text() { return svg_; }

 private:
  const Canvas& canvas_;
  std::string svg_;
};

// The farther of two points from a corner, so that a bisector is drawn on
// to its bisector point and to the crossing it takes part in.
TMyPoint Farther(TMyPoint corner, TMyPoint a, std::optional<TMyPoint> b) {
  if (!b) {
    return a;
  }
  return corner.DistanceTo(a) >= corner.DistanceTo(*b) ? a : *b;
}

}  // namespace

std::string DrawConstruction(const std::array<TMyPoint, 4>& c, std::string_view title,
                             Framing framing) {
  TMyRectangle figure;
  figure.corners = c;
  const std::optional<TMyCircle> circle = figure.InscribedCircle();

  std::array<TMyPoint, 4> bisectorPoints;
  for (std::size_t i = 0; i < 4; ++i) {
    bisectorPoints[i] = BisectorPoint(c[i], c[(i + 3) % 4], c[(i + 1) % 4]);
  }
  const std::optional<TMyPoint> crossing03 =
      MeetingPoint(c[0], bisectorPoints[0], c[3], bisectorPoints[3]);
  const std::optional<TMyPoint> crossing12 =
      MeetingPoint(c[1], bisectorPoints[1], c[2], bisectorPoints[2]);
  const std::array<std::optional<TMyPoint>, 4> crossingOf = {crossing03, crossing12, crossing12,
                                                             crossing03};

  const Canvas canvas(c, framing);
  Writer out(canvas);
  std::string& svg = out.Text();
  const std::string width = Fixed(canvas.Width());
  const std::string height = Fixed(canvas.Height());
  svg += R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + width + R"(" height=")" + height +
         "\" viewBox=\"0 0 " + width + " " + height +
         "\" font-family=\"sans-serif\" font-size=\"14\">\n";
  svg += "  <title>";
  svg += title;
  svg += "</title>\n";
  svg += "  <rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";

  std::string outline;
  for (const TMyPoint p : c) {
    if (!outline.empty()) {
      outline += ' ';
    }
    outline += canvas.X(p);
    outline += ',';
    outline += canvas.Y(p);
  }
  svg += "  <polygon points=\"" + outline +
         "\" fill=\"#eef3fb\" stroke=\"#1f3b73\" stroke-width=\"2\"/>\n";

  if (circle) {
    out.Dot(circle->centre, canvas.Pixels(circle->radius),
            R"(fill="none" stroke="#2a8a3e" stroke-width="2")");
  }

  for (std::size_t i = 0; i < 4; ++i) {
    if (!IsFinite(bisectorPoints[i])) {
      continue;
    }
    out.Line(c[i], Farther(c[i], bisectorPoints[i], crossingOf[i]),
             R"(stroke="#7a7a7a" stroke-width="1.5" stroke-dasharray="6 4")");
    out.Dot(bisectorPoints[i], 3.5, "fill=\"#7a7a7a\"");
  }

  // Corner numbers, set diagonally outside the figure, away from its centre
  // (taken among the scaled corners, whose sum cannot overflow).
  const TMyPoint centre =
      (canvas.Scaled(c[0]) + canvas.Scaled(c[1]) + canvas.Scaled(c[2]) + canvas.Scaled(c[3])) *
      0.25;
  for (std::size_t i = 0; i < 4; ++i) {
    const TMyPoint outwards = canvas.Scaled(c[i]) - centre;
    const double dx = outwards.x < 0.0 ? -16.0 : 8.0;
    const double dy = outwards.y < 0.0 ? 18.0 : -8.0;
    out.Label(c[i], dx, dy, std::to_string(i), "fill=\"#1f3b73\"");
  }

  const std::string_view crossingStyle = "fill=\"#c0392b\"";
  if (circle && crossing03) {
    out.Dot(*crossing03, 5.0, crossingStyle);
    // Right of the crossing, between the diagonals, where no line runs.
    out.Label(*crossing03, 10.0, 5.0, "I1 = I2", crossingStyle);
  } else {
    if (crossing03) {
      out.Dot(*crossing03, 5.0, crossingStyle);
    }
    if (crossing12) {
      out.Dot(*crossing12, 5.0, crossingStyle);
    }
    if (crossing03) {
      out.Label(*crossing03, 8.0, -8.0, "I1 (corners 0, 3)", crossingStyle);
    }
    if (crossing12) {
      out.Label(*crossing12, 8.0, -8.0, "I2 (corners 1, 2)", crossingStyle);
    }
  }
  svg += R"(  <text x="10.0" y=")" + Fixed(canvas.Height() - 10.0) + "\">";
  svg += circle ? "Mozhno: I1 = I2, a circle fits" : "Nel&apos;zya: the two crossings lie apart";
  svg += "</text>\n</svg>\n";
  return svg;
}

}  // namespace incircle::check
