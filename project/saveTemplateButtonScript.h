// The top bar's save button: sends the live scene to the server as the loaded project.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace networkLayer {
class Component;
}
class templateGlobalManager;

// Sits on the save button's object. The button stays greyed out after a save the server
// took, until the next project load makes the top bar interactable again; a save that did
// not leave (read-only project, no connection) says so and leaves the button usable.
class saveTemplateButtonScript : public engine::Component {
public:
    engine::Handle<engine::SceneObject> networkLayerGO;
    engine::Handle<engine::SceneObject> globalTemplateGO;
    engine::Handle<networkLayer::Component> NL;
    engine::Handle<templateGlobalManager> TGM;

    // Finds NL and TGM on the two objects; call again after setting them.
    void awake() override;
    void saveClick();
};
