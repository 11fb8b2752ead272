// A button that puts one instance of its template under itself.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

#include <functional>

// Puts one instance of its template under its own object on the first frame.
class AddButton : public engine::Component {
public:
    std::function<engine::SceneObject*(engine::Scene&)> instButt;
    void start() override;
};
