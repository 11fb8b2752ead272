// The gauge's server updates.
#include "controls/GaugesExtendedFunc.h"

#include "engine/SceneObject.h"

#include <cmath>

void GaugesExtendedFunc::start()
{
    if (!baseSlider)
        baseSlider = getComponentInChildren<engine::ui::Slider>(true);
}

void GaugesExtendedFunc::SilentUpdate(const networkLayer::UpdatableArgs& args)
{
    if (!std::isfinite(args.updateFloat1))
        return;
    // Repeats the lookup of start(), so an update that comes earlier still finds the slider; with
    // none found the value is dropped.
    if (!baseSlider)
        baseSlider = getComponentInChildren<engine::ui::Slider>(true);
    if (auto* s = baseSlider.get())
        s->setValueWithoutNotify(args.updateFloat1);
}
