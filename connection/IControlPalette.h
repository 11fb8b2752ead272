// What the server commands need of the palette of control templates; the project manager implements it.
#pragma once

#include "link/installedInstance.h"

#include <memory>
#include <vector>

namespace networkLayer {

class actionBlock;
class templateCtrl;

// Installed by the project manager; tests install a double. Main thread only.
class IControlPalette {
public:
    virtual ~IControlPalette() = default;

    // A simple template: one control with its action block, or none.
    virtual void addCtrlTemplate(std::shared_ptr<templateCtrl> ctrl, std::shared_ptr<actionBlock> AB) = 0;
    // An assembly: a root control with the controls inside it and their action blocks.
    virtual void addComplexTemplate(std::shared_ptr<templateCtrl> ctrl,
        std::vector<std::shared_ptr<templateCtrl>> children, std::vector<std::shared_ptr<actionBlock>> ABList)
        = 0;
    virtual void clearControlTemplates() = 0;

    static inline installedInstance<IControlPalette> instance;
};

} // namespace networkLayer
