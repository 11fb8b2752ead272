// What the server commands need of the loaded project; the project manager implements it.
#pragma once

#include "link/installedInstance.h"

#include <memory>
#include <optional>
#include <string>

namespace networkLayer {

class template_;

// Installed by the project manager (app/ wires it); tests install a double. With none
// installed the dispatcher logs and drops what it would have asked.
class ILoadedProject {
public:
    virtual ~ILoadedProject() = default;

    // Main thread. Builds the live controls of `temp`; with forceLoad off a project that is
    // already loaded may be kept.
    virtual void loadSpecifiedTemplate(std::shared_ptr<template_> temp, bool forceLoad) = 0;
    // Main thread. Unloads the project; nothing when none is loaded.
    virtual void clearCurrentTemplate() = 0;
    // Main thread.
    virtual bool isTemplateLoaded() = 0;

    // Any thread: the dispatcher reads and renames from its decode thread, so these three
    // work on a guarded copy of the names. None when no project is loaded.
    virtual std::optional<std::string> getCurrentTemplateName() = 0;
    virtual void updateCurrentTemplateName(const std::optional<std::string>& name) = 0;
    virtual void updateCurrentTemplateGameName(const std::optional<std::string>& gameName) = 0;

    static inline installedInstance<ILoadedProject> instance;
};

} // namespace networkLayer
