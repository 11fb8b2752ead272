// The loaded project as the server commands reach it.
#pragma once

#include "connection/ILoadedProject.h"
#include "engine/Handle.h"
#include "project/loadedProjectNames.h"

#include <memory>

class templateGlobalManager;

namespace project {

// Installed by the project manager. The main-thread calls go to the manager while it
// lives; the name calls, from any thread, to the shared names, which outlive it.
class LoadedProjectSeam : public networkLayer::ILoadedProject {
public:
    LoadedProjectSeam(
        engine::Handle<templateGlobalManager> manager, std::shared_ptr<loadedProjectNames> names);

    void loadSpecifiedTemplate(std::shared_ptr<networkLayer::template_> temp, bool forceLoad) override;
    void clearCurrentTemplate() override;
    bool isTemplateLoaded() override;
    std::optional<std::string> getCurrentTemplateName() override;
    void updateCurrentTemplateName(const std::optional<std::string>& name) override;
    void updateCurrentTemplateGameName(const std::optional<std::string>& gameName) override;

private:
    engine::Handle<templateGlobalManager> manager;
    std::shared_ptr<loadedProjectNames> names;
};

} // namespace project
