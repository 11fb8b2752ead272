// The two-slope linear curve.
#include "actions/model/linearValueModifier.h"

#include <algorithm>
#include <limits>

namespace networkLayer {

namespace {
float slopeFor(float range)
{
    return range == 0 ? std::numeric_limits<float>::infinity() : 1.0f / (range + range);
}
float clampUnit(float y)
{
    return y < 0 ? 0.0f : std::min(y, 1.0f);
}
} // namespace

linearValueModifier::linearValueModifier()
{
    _xOffset = 0.5f;
    _yOffset = 0.5f;
    _activeMax = 1;
    _activeMin = 0;
    _rangeHigh = 0.5f;
    _rangeLow = 0.5f;
}

void linearValueModifier::setRangeHigh(float value)
{
    _rangeHigh = value;
    calcSlopeHigh();
}

void linearValueModifier::setRangeLow(float value)
{
    _rangeLow = value;
    calcSlopelow();
}

void linearValueModifier::calcSlopeHigh()
{
    slopeHigh = slopeFor(_rangeHigh);
}
void linearValueModifier::calcSlopelow()
{
    slopeLow = slopeFor(_rangeLow);
}

float linearValueModifier::modify(float input) const
{
    if (outsideActiveRange(input))
        return input;
    const float d = input - _xOffset;
    constexpr float inf = std::numeric_limits<float>::infinity();
    // A zero low range makes the whole curve a step at xOffset.
    if (slopeLow == inf)
        return d < 0 ? 0.0f : 1.0f;
    if (d < 0)
        return clampUnit(d * slopeLow + _yOffset);
    // With a zero high range everything at or above the centre is full scale; at the centre
    // itself 0 * infinity would give NaN, which no axis should carry.
    if (slopeHigh == inf)
        return 1.0f;
    return clampUnit(d * slopeHigh + _yOffset);
}

std::unique_ptr<IValueModifier> linearValueModifier::clone() const
{
    return std::make_unique<linearValueModifier>(*this);
}

} // namespace networkLayer
