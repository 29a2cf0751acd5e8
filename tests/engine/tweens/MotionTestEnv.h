#pragma once
// A fixture for motion and shake tests (the tween fixture, stepped a number
// of times) and an arc length by numeric integration.

#include <cmath>
#include <functional>

#include "TweenTestEnv.h"

class MotionTestEnv : public TweenTestEnv {
 protected:
  // `steps` update passes of `elapsed` seconds each.
  void run(double elapsed, int steps = 1) {
    for (int i = 0; i < steps; ++i) manager->update(elapsed);
  }
};

// The length of a curve from its speed |c'(t)| over 0 … 1, by Simpson's
// rule on many intervals (independent of any closed form).
inline double integrateSpeed(const std::function<double(double)>& speed, int intervals = 200000) {
  const double h = 1.0 / intervals;
  double sum = speed(0) + speed(1);
  for (int i = 1; i < intervals; ++i) sum += speed(i * h) * (i % 2 ? 4 : 2);
  return sum * h / 3;
}

// The arc length of the quadratic Bézier s → c → e, whose derivative is
// 2(1 − t)(c − s) + 2t(e − c).
inline double quadBezierLengthByIntegration(double sx, double sy, double cx, double cy, double ex, double ey) {
  return integrateSpeed([=](double t) {
    const double dx = 2 * (1 - t) * (cx - sx) + 2 * t * (ex - cx);
    const double dy = 2 * (1 - t) * (cy - sy) + 2 * t * (ey - cy);
    return std::hypot(dx, dy);
  });
}
