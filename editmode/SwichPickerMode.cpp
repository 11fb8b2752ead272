// Flipping the picker's two views.
#include "editmode/SwichPickerMode.h"

void SwichPickerMode::PickerModeSelector()
{
    for (const auto& view : { rgbaPanel, presetColorPanel })
        if (engine::SceneObject* o = view.get())
            o->setActive(!o->activeSelf());
}
