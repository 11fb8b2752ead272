// The tab toggle: its labels and images follow the toggle.
#include "controls/TabToggleButton.h"

namespace {
void setShown(engine::Component* c, bool shown)
{
    if (c && c->object())
        c->object()->setActive(shown);
}
} // namespace

void TabToggleButton::start()
{
    if (!toggle)
        toggle = getComponent<engine::ui::Toggle>();
    if (auto* t = toggle.get(); t && !bound) {
        bound = true;
        engine::Handle<TabToggleButton> self(this);
        t->onValueChanged.addListener([self](bool on) {
            if (auto* me = self.get())
                me->show(on);
        });
    }
}

void TabToggleButton::show(bool on)
{
    setShown(labelActiveTxt.get(), on);
    setShown(checkmarkImg.get(), on);
    setShown(labelTxt.get(), !on);
    setShown(backgroundImg.get(), !on);
}
