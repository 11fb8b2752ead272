// A line of two slopes through (xOffset, yOffset), clamped to 0..1.
#pragma once

#include "actions/model/storedValueModifier.h"

namespace networkLayer {

// rangeLow and rangeHigh are the input half-widths that map onto the output's half range:
// each sets its slope to 1 / (2 * range), or +infinity for a range of 0.
class linearValueModifier : public storedValueModifier {
public:
    linearValueModifier();

    std::string_view valueModifierType() const override { return "linearValueModifier"; }
    void setRangeHigh(float value) override;
    void setRangeLow(float value) override;
    float modify(float input) const override;
    std::unique_ptr<IValueModifier> clone() const override;

    // Recompute the slopes from the stored ranges.
    void calcSlopeHigh();
    void calcSlopelow();

    float currentSlopeHigh() const { return slopeHigh; }
    float currentSlopeLow() const { return slopeLow; }

private:
    float slopeHigh = 1;
    float slopeLow = 1;
};

} // namespace networkLayer
