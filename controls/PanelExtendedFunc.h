// The panel control's link and the object that holds the controls placed on it.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

#include <cstdint>

class PanelExtendedFunc : public engine::Component {
public:
    // The control this panel is linked to; -1 for none.
    std::int32_t linkedGOID { -1 };
    bool LoadedFromXml { false };
    // Set in the object template: the panel's "ContentPanel" child.
    engine::Handle<engine::SceneObject> contentPanel;
};
