// The text control: its server updates set the first text widget of the control.
#pragma once

#include "actions/IUpdatable.h"
#include "engine/Component.h"

class textExtendedFunctions : public engine::Component, public networkLayer::IUpdatable {
public:
    // Both set the text; a null text empties it.
    void SilentUpdate(const networkLayer::UpdatableArgs& args) override;
    void NoisyUpdate(const networkLayer::UpdatableArgs& args) override { SilentUpdate(args); }
};
