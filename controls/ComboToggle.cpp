// The combo toggle: its panel and background follow the toggle.
#include "controls/ComboToggle.h"

#include "controls/PartVisibility.h"

using controls::setShown;

void ComboToggle::ToggleActivate()
{
    const bool on = comboToggle && comboToggle->isOn();
    if (auto* p = comboPanel.get())
        p->setActive(on);
    setShown(background.get(), !on);
}

void ComboToggle::onEnable()
{
    if (auto* t = comboToggle.get(); t && comboPanel)
        t->setIsOnWithoutNotify(comboPanel->activeSelf());
}
