// Placing the top bar's look editor and pointing the top-bar buttons at it.
#include "app/ScreenButtonEditorWiring.h"

#include "controls/ScreenButtonParam.h"
#include "editmode/ScreenButtonEditParam.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace app {

void buildScreenButtonEditor(engine::Scene& scene)
{
    engine::SceneObject* canvas = scene.find("Canvas");
    ScreenButtonEditParam* editor = buildScreenButtonEditWindow(scene, canvas);
    if (!editor)
        return;
    for (ScreenButtonParam* button : canvas->getComponentsInChildren<ScreenButtonParam>(true))
        button->editParamWindow = editor->screenButtonParamWindow;
}

} // namespace app
