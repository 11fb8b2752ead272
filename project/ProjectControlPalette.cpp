// Forwarding the palette's calls to the project manager.
#include "project/ProjectControlPalette.h"

#include "project/templateGlobalManager.h"

namespace project {

// Relays palette additions and clearing to the manager, resolving the handle on each call and
// dropping the request when it is empty.
ProjectControlPalette::ProjectControlPalette(engine::Handle<templateGlobalManager> managerArg)
    : manager(std::move(managerArg))
{ }

void ProjectControlPalette::addCtrlTemplate(
    std::shared_ptr<networkLayer::templateCtrl> ctrl, std::shared_ptr<networkLayer::actionBlock> AB)
{
    if (templateGlobalManager* m = manager.get())
        m->addCtrlTemplate(std::move(ctrl), std::move(AB));
}

void ProjectControlPalette::addComplexTemplate(std::shared_ptr<networkLayer::templateCtrl> ctrl,
    std::vector<std::shared_ptr<networkLayer::templateCtrl>> children,
    std::vector<std::shared_ptr<networkLayer::actionBlock>> ABList)
{
    // The control, its children and their blocks are moved on together in one call. If the manager
    // is gone nothing is moved, and this function's references are released on return.
    if (templateGlobalManager* m = manager.get())
        m->addComplexTemplate(std::move(ctrl), std::move(children), std::move(ABList));
}

void ProjectControlPalette::clearControlTemplates()
{
    if (templateGlobalManager* m = manager.get())
        m->clearControlTemplates();
}

} // namespace project
