// A constant output (deadValue) over the active range.
#pragma once

#include "actions/model/storedValueModifier.h"

namespace networkLayer {

class deadZoneValueModifier : public storedValueModifier {
public:
    deadZoneValueModifier();

    std::string_view valueModifierType() const override { return "deadZoneValueModifier"; }
    float modify(float input) const override;
    std::unique_ptr<IValueModifier> clone() const override;
};

} // namespace networkLayer
