// Storage of the nine numbers that every value modifier keeps.
#pragma once

#include "actions/model/IValueModifier.h"

namespace networkLayer {

// The curves differ only in their shape and their defaults; the numbers are kept here once.
class storedValueModifier : public IValueModifier {
public:
    float activeMin() const override { return _activeMin; }
    void setActiveMin(float value) override { _activeMin = value; }
    float activeMax() const override { return _activeMax; }
    void setActiveMax(float value) override { _activeMax = value; }
    float rangeHigh() const override { return _rangeHigh; }
    void setRangeHigh(float value) override { _rangeHigh = value; }
    float rangeLow() const override { return _rangeLow; }
    void setRangeLow(float value) override { _rangeLow = value; }
    float xOffset() const override { return _xOffset; }
    void setXOffset(float value) override { _xOffset = value; }
    float yOffset() const override { return _yOffset; }
    void setYOffset(float value) override { _yOffset = value; }
    float powerFactorLow() const override { return _powerFactorLow; }
    void setPowerFactorLow(float value) override { _powerFactorLow = value; }
    float powerFactorHigh() const override { return _powerFactorHigh; }
    void setPowerFactorHigh(float value) override { _powerFactorHigh = value; }
    float deadValue() const override { return _deadValue; }
    void setDeadValue(float value) override { _deadValue = value; }

protected:
    // True when input lies outside [activeMin, activeMax]; a NaN input is not outside.
    bool outsideActiveRange(float input) const { return input < _activeMin || input > _activeMax; }

    float _xOffset = 0;
    float _yOffset = 0;
    float _powerFactorLow = 0;
    float _powerFactorHigh = 0;
    float _deadValue = 0;
    float _activeMax = 0;
    float _activeMin = 0;
    float _rangeHigh = 0;
    float _rangeLow = 0;
};

} // namespace networkLayer
