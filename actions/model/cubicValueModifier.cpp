// The signed power curve.
#include "actions/model/cubicValueModifier.h"

#include <algorithm>
#include <cmath>

namespace networkLayer {

// Doubles the input's distance from _xOffset, raises its size to the power set for that side,
// restores the sign and scales the result around _yOffset, clamped to 0..1. With these defaults
// 0.75 gives d = 0.5, a = 0.25 and 0.5 + 0.125 / 1 = 0.625, while 0.25 gives 0.375.
cubicValueModifier::cubicValueModifier()
{
    _activeMax = 1;
    _activeMin = 0;
    _rangeHigh = 0.5f;
    _rangeLow = 0.5f;
    _xOffset = 0.5f;
    _yOffset = 0.5f;
    _powerFactorLow = 2;
    _powerFactorHigh = 2;
}

float cubicValueModifier::modify(float input) const
{
    if (outsideActiveRange(input))
        return input;
    const float d = (input - _xOffset) + (input - _xOffset);
    float a;
    float r;
    if (d < 0) {
        if (_rangeLow == 0)
            return 0;
        // The power is taken of the absolute value because pow returns NaN for a negative base
        // with a fractional exponent; the minus then restores the side.
        a = -static_cast<float>(
            std::pow(static_cast<double>(std::fabs(d)), static_cast<double>(_powerFactorLow)));
        r = _rangeLow;
    } else { // NaN lands here too and comes back unchanged below
        if (_rangeHigh == 0)
            return 1;
        a = static_cast<float>(std::pow(static_cast<double>(d), static_cast<double>(_powerFactorHigh)));
        r = _rangeHigh;
    }
    if (std::isinf(a))
        return a > 0 ? 1.0f : 0.0f;
    // NaN compares false with everything, so the clamp below would let it through.
    if (std::isnan(a))
        return input;
    const float y = _yOffset + (a * 0.5f) / (r + r);
    return y < 0 ? 0.0f : std::min(y, 1.0f);
}

std::unique_ptr<IValueModifier> cubicValueModifier::clone() const
{
    return std::make_unique<cubicValueModifier>(*this);
}

} // namespace networkLayer
