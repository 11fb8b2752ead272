// Hands the presses and releases of one context-menu entry to the menu.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"

class ContextualMenuManager;

// On each entry beside its button or toggle, so the menu knows an entry is held (and, for
// the lock-ratio entry, starts its long press).
class ContextMenuEntryRelay : public engine::Component,
                              public engine::PointerDownHandler,
                              public engine::PointerUpHandler {
public:
    engine::Handle<ContextualMenuManager> menu;
    bool lockRatio { false };

    void onPointerDown(engine::PointerEvent& event) override;
    void onPointerUp(engine::PointerEvent& event) override;
};
