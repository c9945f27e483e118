#pragma once
// Reading recorded drawing operations as polar numbers around a centre.
#include <cmath>

#include "instruments/recording_surface.h"

namespace skyvane::test {

struct Polar {
    double radius;
    double angle;  // radians in (-pi, pi], clockwise on the screen from the x axis
};

inline Polar polar(double x, double y, double cx, double cy) {
    return {std::hypot(x - cx, y - cy), std::atan2(y - cy, x - cx)};
}

// Difference of two angles folded into (-pi, pi].
inline double angleBetween(double a, double b) {
    return std::remainder(a - b, 2 * 3.14159265358979323846);
}

}  // namespace skyvane::test
