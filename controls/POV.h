// The settings of a hat switch that the project manager writes and reads back.
#pragma once

#include "engine/Component.h"

class POV : public engine::Component {
public:
    float springForce { 0 };
    bool springToCenter { false };
};
