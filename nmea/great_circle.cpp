#include "nmea/great_circle.h"

#include <algorithm>
#include <cmath>

#include "base/values.h"

namespace skyvane {

float GreatCircleKm(double lat1, float lon1, float lat2, float lon2) {
    constexpr double kRadiansPerDegree = 0.01745329251994;
    constexpr double kEarthRadiusKm = 6378.388;

    const float phi1 = Single(lat1 * kRadiansPerDegree);
    const float phi2 = Single(lat2 * kRadiansPerDegree);
    const float lambda1 = Single(lon1 * kRadiansPerDegree);
    const float lambda2 = Single(lon2 * kRadiansPerDegree);

    // Single-precision angles, double-precision trigonometry: the float overloads of
    // sin and cos would lose the few metres a step between two sentences is made of.
    const double dLambda = std::fabs(lambda1 - lambda2);
    const double p1 = phi1;
    const double p2 = phi2;
    double x = std::sin(p1) * std::sin(p2) + std::cos(dLambda) * std::cos(p1) * std::cos(p2);
    // Angles that overflowed to infinity leave nothing to measure.
    if (!std::isfinite(x)) x = 0;

    if (x * x >= 1) return 0;
    // So close to 1 that the arc cosine is only rounding noise.
    if (-std::log10(std::fabs(x - 1)) > 15) return 0;

    // The arc cosine, written the way the odometer always computed it.
    const double arc = std::atan(-x / std::sqrt(1 - x * x)) + 1.5707963267949;
    return Single(arc * kEarthRadiusKm);
}

double DegreesFromText(std::string_view text, int degreeDigits) {
    const auto split = static_cast<std::size_t>(degreeDigits);
    const std::string_view degrees = text.substr(0, std::min(split, text.size()));
    const std::string_view minutes = split < text.size() ? text.substr(split) : std::string_view();
    return LeadingNumber(degrees) + LeadingNumber(minutes) / 60;
}

}  // namespace skyvane
