// Mirrors the axis (1 - input) over the active range.
#pragma once

#include "actions/model/storedValueModifier.h"

namespace networkLayer {

// deadValue is stored and written but not used by this curve.
class invertAxisZoneValueModifier : public storedValueModifier {
public:
    invertAxisZoneValueModifier();

    std::string_view valueModifierType() const override { return "invertAxisZoneValueModifier"; }
    float modify(float input) const override;
    std::unique_ptr<IValueModifier> clone() const override;
};

} // namespace networkLayer
