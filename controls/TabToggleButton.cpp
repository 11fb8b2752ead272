// The tab toggle: its labels and images follow the toggle.
#include "controls/TabToggleButton.h"

#include "controls/PartVisibility.h"

using controls::setShown;

void TabToggleButton::start()
{
    // A toggle that is already set is kept; otherwise the one on this object is used.
    if (!toggle)
        toggle = getComponent<engine::ui::Toggle>();
    if (auto* t = toggle.get(); t && !bound) {
        // Keeps a repeated start() from adding a second listener. The listener holds a handle,
        // checked on each call, instead of a bare pointer.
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
