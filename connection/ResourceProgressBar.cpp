// Forwards the resource registry's progress to the connection component's bar.
#include "connection/ResourceProgressBar.h"

#include "connection/networkLayer.h"
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace networkLayer {

void ResourceProgressBar::SetActiveResourcesBare(bool showBare, bool bareValueRecivedBytes, std::string title)
{
    // NLStatic is read once into a local, so the null test and the call use the same pointer.
    if (Component* nl = NLStatic.load())
        nl->SetActiveResourcesBare(showBare, bareValueRecivedBytes, title);
}

void ResourceProgressBar::setResourceBareValue(float value)
{
    Component* nl = NLStatic.load();
    engine::ui::Slider* bar = nl ? nl->sliderResourceBare.get() : nullptr;
    // NaN is tested first because std::clamp would hand it through. For numbers, 1.7 becomes 1.0
    // and -0.2 becomes 0.0.
    if (bar && !std::isnan(value))
        bar->setValue(std::clamp(value, 0.0f, 1.0f));
}

} // namespace networkLayer
