// Forwarding the server commands' calls to the project manager.
#include "project/LoadedProjectSeam.h"

#include "project/templateGlobalManager.h"

namespace project {

// Splits the loaded-project calls between two targets: loading and clearing go through the
// manager's handle and are dropped once it is gone, while the name calls use a jointly owned
// object and need no such check.
LoadedProjectSeam::LoadedProjectSeam(
    engine::Handle<templateGlobalManager> managerArg, std::shared_ptr<loadedProjectNames> namesArg)
    : manager(std::move(managerArg))
    , names(std::move(namesArg))
{ }

void LoadedProjectSeam::loadSpecifiedTemplate(std::shared_ptr<networkLayer::template_> temp, bool forceLoad)
{
    if (auto* m = manager.get())
        m->loadSpecifiedTemplate(std::move(temp), forceLoad);
}

void LoadedProjectSeam::clearCurrentTemplate()
{
    if (auto* m = manager.get())
        m->clearCurrentTemplate();
}

bool LoadedProjectSeam::isTemplateLoaded()
{
    // This answer comes from the names object, not the manager, so it still works after the
    // manager is destroyed.
    return names->isLoaded();
}

std::optional<std::string> LoadedProjectSeam::getCurrentTemplateName()
{
    return names->name();
}

void LoadedProjectSeam::updateCurrentTemplateName(const std::optional<std::string>& name)
{
    names->setName(name);
}

void LoadedProjectSeam::updateCurrentTemplateGameName(const std::optional<std::string>& gameName)
{
    names->setGameName(gameName);
}

} // namespace project
