// The resize handle of each control template: where it sits and the minimum each type keeps.
#include "editmode/ResizeHandles.h"

#include "controls/DragPanel.h"
#include "editmode/ResizePanel.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "project/controlTypeTable.h"
#include "shell/PrefabManager.h"

#include <algorithm>
#include <vector>

namespace editmode {

namespace {

using networkLayer::ctrlType;
using Mode = ResizePanel::minSizeMode;

// Centred on the corner, so that it covers only a quarter of itself of even a small control.
constexpr float kHandleSide = 20.0f;

struct HandleValues {
    Mode mode { Mode::POINT };
    glm::vec2 minSizeSet { 40, 40 };
    // Square controls keep their square while resized.
    bool square { false };
};

HandleValues valuesFor(ctrlType type)
{
    switch (type) {
    case ctrlType::BUTTON:
    case ctrlType::TOGGLE_BUTTON:
    case ctrlType::SAFETY_BUTTON:
        return { Mode::POINT, { 60, 40 } };
    // Bars may stand or lie: a narrow one has to be tall enough to be grabbed.
    case ctrlType::SLIDER_1D:
    case ctrlType::GAUGE:
        return { Mode::SLOPE, { 120, 90 } };
    case ctrlType::SLIDER_2D:
        return { Mode::POINT, { 100, 100 } };
    case ctrlType::PANEL:
        return { Mode::POINT, { 80, 60 } };
    case ctrlType::IMAGE:
        return { Mode::POINT, { 20, 20 } };
    case ctrlType::TEXT:
        return { Mode::POINT, { 40, 20 } };
    case ctrlType::POV:
    case ctrlType::MULTI_AXIS_SLIDER:
    case ctrlType::PAD8:
        return { Mode::POINT, { 120, 120 }, true };
    case ctrlType::ACCELERO:
        return { Mode::POINT, { 150, 60 } };
    case ctrlType::MOUSE_PAD:
        return { Mode::POINT, { 200, 150 } };
    case ctrlType::INVENTORY_BLOCKS:
    case ctrlType::MESH_RENDERER:
        return { Mode::POINT, { 100, 100 } };
    case ctrlType::MULTI_SWITCH_RENDERER:
        return { Mode::POINT, { 80, 60 } };
    default:
        return {};
    }
}

} // namespace

ResizePanel* addResizeHandle(engine::SceneObject& root, ctrlType type)
{
    if (engine::SceneObject* existing = root.findChild(resizeHandleName))
        return existing->getComponent<ResizePanel>();
    auto* drag = root.getComponentInChildren<DragPanel>(true);
    if (!drag)
        return nullptr;
    engine::SceneObject* o = root.scene().createUiObject(resizeHandleName, &root);
    o->setTag("EditMode");
    engine::RectTransform* rt = o->rectTransform();
    rt->setAnchors({ 1, 0 }, { 1, 0 });
    rt->setPivot(glm::vec2(0.5f));
    rt->setAnchoredPosition(glm::vec2(0));
    rt->setSizeDelta({ kHandleSide, kHandleSide });
    o->addComponent<engine::ui::Image>()->setColor({ 0.15f, 0.45f, 0.95f, 0.8f });
    auto* handle = o->addComponent<ResizePanel>();
    const HandleValues values = valuesFor(type);
    handle->mode = values.mode;
    handle->minSizeSet = values.minSizeSet;
    handle->preserveAspect = values.square;
    handle->ratio = values.square ? 1.0f : 0.0f;
    o->setAsLastSibling();
    drag->associatedResizePanel = engine::Handle<engine::Component>(handle);
    return handle;
}

void installResizeHandles(shell::PrefabManager& prefabs)
{
    std::vector<shell::ObjectTemplate shell::PrefabManager::*> done;
    for (const project::controlTypeOps& row : project::controlTypeTable::rows()) {
        if (!row.objectTemplate || row.type == ctrlType::MESH_HOLDER
            || row.type == ctrlType::MULTI_SWITCH_POSITION)
            continue;
        if (std::find(done.begin(), done.end(), row.objectTemplate) != done.end())
            continue;
        done.push_back(row.objectTemplate);
        shell::ObjectTemplate& t = prefabs.*(row.objectTemplate);
        if (!t)
            continue;
        t.build = [inner = t.build, type = row.type](engine::Scene& scene) {
            engine::SceneObject* root = inner(scene);
            if (root)
                addResizeHandle(*root, type);
            return root;
        };
    }
}

} // namespace editmode
