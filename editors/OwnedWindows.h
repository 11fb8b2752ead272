// The pickers and questions a sub-window opened, which go when it goes.
#pragma once

#include "engine/Handle.h"
#include "engine/SceneObject.h"

#include <vector>

namespace editors {

// Keeps handles to windows opened on behalf of an editor window (pickers, message boxes),
// so that closing the editor from outside (a load, a clear, the end of edit mode) leaves
// none of them on the screen to answer into nothing. Windows already gone are skipped. Main
// thread only.
class OwnedWindows {
public:
    void track(engine::SceneObject* window);
    // The key picker is kept for the run and is only cancelled (hidden); the others are
    // destroyed.
    void closeAll();

private:
    std::vector<engine::Handle<engine::SceneObject>> windows_;
};

} // namespace editors
