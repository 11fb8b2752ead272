// The palette entry's grip: made, removed, and kept above the entry's parts.
#include "controls/PaletteGrip.h"

#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <vector>

void PaletteGrip::set(engine::SceneObject& handleObject, bool on)
{
    engine::SceneObject* grip = nullptr;
    for (engine::SceneObject* child : handleObject.children())
        if (child->name() == objectName && child->getComponent<PaletteGrip>()) {
            grip = child;
            break;
        }
    if (!on) {
        if (grip)
            grip->destroyImmediate();
        return;
    }
    if (grip)
        return;
    handleObject.scene().build([&] {
        grip = handleObject.scene().createUiObject(objectName, &handleObject);
        engine::RectTransform* rect = grip->rectTransform();
        rect->setAnchors(glm::vec2(0), glm::vec2(1));
        rect->setOffsetMin(glm::vec2(0));
        rect->setOffsetMax(glm::vec2(0));
        grip->addComponent<engine::ui::Image>()->setColor(glm::vec4(0));
        // Parts that let a palette entry's touches through do so with groups on the entry.
        auto* group = grip->addComponent<engine::ui::CanvasGroup>();
        group->ignoreParentGroups = true;
        grip->addComponent<PaletteGrip>();
    });
}

void PaletteGrip::update()
{
    // The grip stays above the entry's parts but below its resize handle, which takes the
    // entry's corner and leaves a palette entry as it is.
    engine::SceneObject* parent = object()->parent();
    if (!parent)
        return;
    std::vector<engine::SceneObject*> handles;
    for (engine::SceneObject* child : parent->children())
        if (child->name() == resizeHandleName)
            handles.push_back(child);
    const int n = parent->childCount();
    const int k = static_cast<int>(handles.size());
    bool inPlace = n > k && parent->child(n - k - 1) == object();
    for (int i = 0; inPlace && i < k; ++i)
        inPlace = parent->child(n - k + i) == handles[static_cast<std::size_t>(i)];
    if (inPlace)
        return;
    object()->setAsLastSibling();
    for (engine::SceneObject* handle : handles)
        handle->setAsLastSibling();
}
