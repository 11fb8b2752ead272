// On the edit and show-top-bar buttons: whether the project gives the button its own look.
#pragma once

#include "engine/Component.h"

class ScreenButtonParam : public engine::Component {
public:
    bool customButton { false };
};
