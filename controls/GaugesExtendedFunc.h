// The gauge: shows a value the server pushes on a slider that takes no touches.
#pragma once

#include "actions/IUpdatable.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

// Both updates set the slider silently: a gauge raises nothing. A value that is not a
// number leaves it unchanged.
class GaugesExtendedFunc : public engine::Component, public networkLayer::IUpdatable {
public:
    engine::Handle<engine::ui::Image> handle, Fill, Background;
    engine::Handle<engine::ui::Slider> baseSlider;

    void start() override;
    void SilentUpdate(const networkLayer::UpdatableArgs& args) override;
    void NoisyUpdate(const networkLayer::UpdatableArgs& args) override { SilentUpdate(args); }
};
