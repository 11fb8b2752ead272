// A signed power curve around (xOffset, yOffset), flat at the centre with the defaults.
#pragma once

#include "actions/model/storedValueModifier.h"

namespace networkLayer {

class cubicValueModifier : public storedValueModifier {
public:
    cubicValueModifier();

    std::string_view valueModifierType() const override { return "cubicValueModifier"; }
    float modify(float input) const override;
    std::unique_ptr<IValueModifier> clone() const override;
};

} // namespace networkLayer
