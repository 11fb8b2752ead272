// The add button: one instance of its template under itself.
#include "controls/AddButton.h"

#include "engine/Scene.h"

void AddButton::start()
{
    if (!instButt)
        return;
    if (engine::SceneObject* made = instButt(scene()))
        made->setParent(object(), false);
}
