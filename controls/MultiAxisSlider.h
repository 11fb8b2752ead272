// The settings of a three-axis slider that the project manager writes and reads back.
#pragma once

#include "engine/Component.h"

class MultiAxisSlider : public engine::Component {
public:
    float springForce { 0 };
    bool springToCenter { false };
};
