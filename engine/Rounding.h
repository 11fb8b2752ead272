// Rounding to the nearest integer with halves going to the even neighbour.
#pragma once

#include <climits>
#include <cmath>

namespace engine {

// Uses the default floating-point rounding mode, which nothing in the panel changes.
inline double roundHalfEven(double value)
{
    return std::nearbyint(value);
}
inline float roundHalfEven(float value)
{
    return std::nearbyint(value);
}

// The same as an int; NaN gives 0 and values out of range are clamped.
inline int roundHalfEvenToInt(double value)
{
    if (std::isnan(value))
        return 0;
    double r = std::nearbyint(value);
    if (r >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (r <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(r);
}

} // namespace engine
