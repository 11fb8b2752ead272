// One row of the multi-position switch's section: a position's image and label, with buttons
// that move the position up or down its switch's order.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

// On the row template's root. The row and its position move together, so the rows keep
// the positions' order; the first moved up becomes the last, the last moved down the first.
// A move leaves the switch's number on the position it shows. A row whose position has gone
// does nothing. Main thread.
class ManageSwitchChildPositionsEditPanel : public engine::Component {
public:
    // Set in the row template.
    engine::Handle<engine::ui::Image> imageCP;
    engine::Handle<engine::ui::Text> textCP;
    // The position the row stands for.
    engine::Handle<engine::SceneObject> MSPosGO;

    void OnMoveUPButton();
    void OnMoveDownButton();

private:
    void moveTo(int index, bool wrapped, bool toEnd);
};
