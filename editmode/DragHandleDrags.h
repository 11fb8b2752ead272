// Edit mode's drags on control handles: hand-over to the handle on top, the move, the drop.
#pragma once

#include "controls/IDragHandles.h"
#include "documents/base/DocumentEnums.h"
#include "engine/Handle.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::ui {
class CanvasGroup;
}
namespace networkLayer {
class template_;
class templateCtrl;
} // namespace networkLayer
namespace engine {
class RectTransform;
class SceneObject;
} // namespace engine

class DragManager;

// Made and installed by the drag manager. One drag at a time: a drag that begins while
// another is on is ignored with its moves and end, so a second finger never takes over the
// first's control. A palette entry dragged out becomes the new control (checked before any
// identifier is taken); an assembly entry stays and a new copy of its assembly is dragged. A drag on a placed
// control goes to the handle drawn on top at the pointer, whose control's drop markers alone go off; every
// end of a drag (dropped, or cut short by abort) switches them on again and puts the
// control's canvas groups back (canvasGroupResetValues). The two windows with a handle, the
// property window and the palette, are only moved: no square fit, no default block.
// Main thread only.
class DragHandleDrags : public IDragHandles {
public:
    explicit DragHandleDrags(DragManager& manager)
        : manager_(manager)
    { }

    void OnBeginDrag(DragPanel& handle, engine::PointerEvent& data) override;
    void OnDrag(DragPanel& handle, engine::PointerEvent& data) override;
    void OnEndDrag(DragPanel& handle, engine::PointerEvent& data) override;

    // Ends the drag in progress without a drop: edit mode ended, or its control went.
    void abort();
    bool active() const { return dragging_; }
    // A drag is on whose moving handle was destroyed.
    bool moverGone() const { return dragging_ && !active_; }

    // The mode of the default block of a control of type CT in a project of the given
    // type bits; none for no block. `asks`: the block may ask its questions.
    static std::optional<networkLayer::joyCtrlMode> defaultBlockMode(
        networkLayer::ctrlType CT, std::int32_t projectBits, bool& asks);
    // The mouse-pad question's answers. They come later: each does nothing once the pad is
    // gone, another project is loaded or the pad got a block meanwhile.
    static void mousePadModeAnswer(
        bool yes, engine::Handle<engine::SceneObject> pad, std::weak_ptr<networkLayer::template_> project);
    static void mousePadModeChosen(const std::vector<std::string>& chosen,
        engine::Handle<engine::SceneObject> pad, std::weak_ptr<networkLayer::template_> project);
    // Square-locked types fit their first child; false for the others.
    static bool resetSizeOfSquareLockedControls(engine::RectTransform& rect, networkLayer::ctrlType CT);

private:
    void initialize(DragPanel& handle);
    DragPanel* handleOnTop(DragPanel& handle, glm::vec2 position);
    void begin(DragPanel& handle, engine::PointerEvent& data);
    void release(DragPanel& handle);
    // The control's groups as they were meant to be after a drag (canvasGroupResetValues).
    void restoreGroups();
    void giveDefaultBlock(engine::SceneObject& control);
    // Turns the palette entry under `handle` into a new control on the active screen and
    // puts a fresh copy in its place; null (logged) when the entry cannot become one.
    DragPanel* dropFromPalette(DragPanel& handle, engine::PointerEvent& data);
    // Builds the entry's assembly on the active screen and returns the handle of its root,
    // which the drag goes on with; null when it does not build (a warning, no drag).
    DragPanel* dropAssembly(
        DragPanel& handle, const networkLayer::templateCtrl& record, engine::PointerEvent& data);

    DragManager& manager_;
    // The handle the drag began on, the one that moves, and the pointer.
    engine::Handle<DragPanel> touched_;
    engine::Handle<DragPanel> active_;
    int pointerId_ { 0 };
    bool dragging_ { false };
    std::vector<engine::Handle<engine::ui::CanvasGroup>> CGL;

public:
    // The palette entry made by the last palette drop and the screen that took it.
    static inline engine::Handle<engine::SceneObject> cloneGO;
    static inline engine::Handle<engine::SceneObject> templateParent;
};
