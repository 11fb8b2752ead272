// The contract of one response curve applied to an axis value of an action block.
#pragma once

#include <memory>
#include <string_view>

namespace networkLayer {

// A curve shapes inputs in [activeMin, activeMax] and returns every other input unchanged.
// All nine numbers are stored by every curve, also those its own shape ignores, so that a
// write and a read keep them.
class IValueModifier {
public:
    virtual ~IValueModifier() = default;

    virtual float activeMin() const = 0;
    virtual void setActiveMin(float value) = 0;
    virtual float activeMax() const = 0;
    virtual void setActiveMax(float value) = 0;
    // The curve's type name, equal to its class name; the document form stores it.
    virtual std::string_view valueModifierType() const = 0;
    virtual float rangeHigh() const = 0;
    virtual void setRangeHigh(float value) = 0;
    virtual float rangeLow() const = 0;
    virtual void setRangeLow(float value) = 0;
    virtual float xOffset() const = 0;
    virtual void setXOffset(float value) = 0;
    virtual float yOffset() const = 0;
    virtual void setYOffset(float value) = 0;
    virtual float powerFactorLow() const = 0;
    virtual void setPowerFactorLow(float value) = 0;
    virtual float powerFactorHigh() const = 0;
    virtual void setPowerFactorHigh(float value) = 0;
    virtual float deadValue() const = 0;
    virtual void setDeadValue(float value) = 0;

    virtual float modify(float input) const = 0;

    // A new curve of the same type with the same numbers.
    virtual std::unique_ptr<IValueModifier> clone() const = 0;
};

// Same type name and the same nine numbers (bit-equal floats compare equal, NaN included).
bool sameValueModifier(const IValueModifier& a, const IValueModifier& b);

} // namespace networkLayer
