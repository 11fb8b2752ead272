// The inverting curve.
#include "actions/model/invertAxisZoneValueModifier.h"

namespace networkLayer {

// Mirrors an input within the active range around 0.5, not around the middle of that range: with a
// range of 0..0.4, 0.3 becomes 0.7. Other inputs pass unchanged.
invertAxisZoneValueModifier::invertAxisZoneValueModifier()
{
    _activeMin = 0;
    _deadValue = 0.5f;
    _activeMax = 1;
}

float invertAxisZoneValueModifier::modify(float input) const
{
    return outsideActiveRange(input) ? input : 1.0f - input;
}

std::unique_ptr<IValueModifier> invertAxisZoneValueModifier::clone() const
{
    return std::make_unique<invertAxisZoneValueModifier>(*this);
}

} // namespace networkLayer
