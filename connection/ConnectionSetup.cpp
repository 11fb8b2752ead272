// The connection's part of the app's scene.
#include "connection/ConnectionSetup.h"

#include "connection/PcSelectManager.h"
#include "connection/passwordManager.h"
#include "engine/Scene.h"

namespace networkLayer {

void buildConnectionWindows(engine::Scene& scene)
{
    scene.createObject("passwordManagerGO")->addComponent<passwordManager>();
    scene.createObject("PcSelectManagerGO")->addComponent<PcSelectManager>();
}

} // namespace networkLayer
