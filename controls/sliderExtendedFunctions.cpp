// The one-axis slider's read-back of its widget.
#include "controls/sliderExtendedFunctions.h"

#include "engine/SceneObject.h"
#include "engine/ui/Slider.h"

#include <limits>

float sliderExtendedFunctions::originalValueOfSlider() const
{
    if (auto* slider = getComponentInChildren<engine::ui::Slider>(true))
        return slider->value();
    return std::numeric_limits<float>::quiet_NaN();
}
