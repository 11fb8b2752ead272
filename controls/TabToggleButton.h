// A tab toggle: on shows the active label and checkmark, off the normal label and background.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

// A tab: on shows the active label and checkmark, off the normal label and background.
class TabToggleButton : public engine::Component {
public:
    engine::Handle<engine::ui::Toggle> toggle;
    engine::Handle<engine::ui::Text> labelTxt, labelActiveTxt;
    engine::Handle<engine::ui::Image> backgroundImg, checkmarkImg;

    void start() override;
    void show(bool on);

private:
    bool bound { false };
};
