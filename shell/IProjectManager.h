// What the shell's windows need of the loaded project; the project manager implements it.
#pragma once

#include "link/installedInstance.h"

#include <memory>
#include <optional>
#include <string>

namespace networkLayer {
class template_;
}

namespace shell {

// Installed by the project manager; tests install a double. With none installed the
// windows act as if no project were loaded. Main thread only.
class IProjectManager {
public:
    virtual ~IProjectManager() = default;

    // A new project document built from the live scene, carrying the loaded project's
    // read-only flag.
    virtual std::shared_ptr<networkLayer::template_> getCurrentTemplate() = 0;
    virtual void loadSpecifiedTemplate(std::shared_ptr<networkLayer::template_> temp, bool forceLoad) = 0;
    virtual void clearCurrentTemplate() = 0;
    // None when no project is loaded.
    virtual std::optional<std::string> getCurrentTemplateName() = 0;
    virtual std::optional<std::string> getCurrentTemplateGameName() = 0;
    // False, changing nothing, when no project is loaded.
    virtual bool updateCurrentTemplateName(const std::string& name) = 0;
    virtual bool updateCurrentTemplateGameName(const std::string& gameName) = 0;
    // Has no effect on a running reload of the game's resources.
    virtual void StopAppendResources() = 0;

    static inline installedInstance<IProjectManager> instance;
};

} // namespace shell
