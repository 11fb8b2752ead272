// The combo toggle: its panel and background follow the toggle.
#include "controls/ComboToggle.h"

namespace {
void setShown(engine::Component* c, bool shown)
{
    if (c && c->object())
        c->object()->setActive(shown);
}
} // namespace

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
