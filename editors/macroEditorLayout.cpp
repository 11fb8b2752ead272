// Placing the macro editor's rows one under the other.
#include "editors/macroEditorLayout.h"

#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/ui/LayoutElement.h"

namespace editors::macroLayout {

// Places active rows under a running top edge y that falls from -margin; spacing follows the last
// row too, so with margin 5, rows of 30 and 60 get tops at -5 and -40 and the result is 110.
float stackRows(engine::SceneObject& panel, float margin)
{
    float y = -margin;
    for (engine::SceneObject* c : panel.children()) {
        if (!c->activeSelf() || c->isDestroyPending())
            continue;
        auto* le = c->getComponent<engine::ui::LayoutElement>();
        const float h = le ? le->preferredHeight() : static_cast<float>(addButtonHeight);
        auto* rt = c->rectTransform();
        rt->setAnchors({ 0, 1 }, { 1, 1 });
        rt->setOffsetMin({ 0, y - h });
        rt->setOffsetMax({ 0, y });
        y -= h + static_cast<float>(spacing);
    }
    return -y + margin;
}

} // namespace editors::macroLayout
