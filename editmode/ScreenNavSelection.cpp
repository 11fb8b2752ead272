// A number toggle of the go-to-screen section writing the button's target screen.
#include "editmode/ScreenNavSelection.h"

#include "controls/buttonExtFunctions.h"
#include "editmode/ScreenNavEditParam.h"
#include "engine/SceneObject.h"
#include "engine/ui/Toggle.h"

void ScreenNavSelection::OnNumToggleChange(int SelectedScreen)
{
    auto* toggle = object()->getComponent<engine::ui::Toggle>();
    if (!toggle || !toggle->isOn())
        return;
    if (buttonExtFunctions* ext = ScreenNavEditParam::editedButton())
        ext->ToScreen = SelectedScreen;
}
