// The connection's part of the app's scene.
#include "connection/windows/ConnectionSetup.h"

#include "connection/windows/PcSelectManager.h"
#include "connection/windows/passwordManager.h"
#include "engine/Scene.h"

namespace networkLayer {

void buildConnectionWindows(engine::Scene& scene)
{
    scene.createObject("passwordManagerGO")->addComponent<passwordManager>();
    scene.createObject("PcSelectManagerGO")->addComponent<PcSelectManager>();
}

} // namespace networkLayer
