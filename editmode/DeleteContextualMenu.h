// The context menu's delete entry: removes the selected control and everything inside it.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

class templateGlobalManager;

// Asks nothing: the removal is at once. Main thread.
class DeleteContextualMenu : public engine::Component {
public:
    // The project manager, taken on the first frame.
    engine::Handle<templateGlobalManager> TGM;

    void start() override;
    void Delete();
};
