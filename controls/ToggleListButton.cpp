// The list toggle: flips its content panel.
#include "controls/ToggleListButton.h"

void ToggleListButton::ActivateContentPanelToggle()
{
    if (auto* p = contentPanel.get())
        p->setActive(!p->activeSelf());
}
