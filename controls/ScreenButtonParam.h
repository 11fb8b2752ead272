// On the top bar's buttons: whether the project gives the button its own look, and a navigation button's
// record.
#pragma once

#include "documents/screenData.h"
#include "engine/Component.h"

#include <memory>

class ScreenButtonParam : public engine::Component {
public:
    bool customButton { false };
    // On a navigation button: the screen record its editor edits (set by the screens).
    std::shared_ptr<networkLayer::screenData> screenDataCurent;
};
