// The dead-zone curve.
#include "actions/model/deadZoneValueModifier.h"

namespace networkLayer {

// Replaces an input within the active range by the constant _deadValue and passes others through
// unchanged; with these defaults 0.2 becomes 0.5.
deadZoneValueModifier::deadZoneValueModifier()
{
    _activeMin = 0;
    _deadValue = 0.5f;
    _activeMax = 1;
}

float deadZoneValueModifier::modify(float input) const
{
    return outsideActiveRange(input) ? input : _deadValue;
}

std::unique_ptr<IValueModifier> deadZoneValueModifier::clone() const
{
    return std::make_unique<deadZoneValueModifier>(*this);
}

} // namespace networkLayer
