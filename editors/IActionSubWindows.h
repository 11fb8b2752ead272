// The two sub-windows of the macro editor as it opens them: components on the windows that the
// "SettersShadingPanel" and "AxisValueModifierShadingPanel" templates make.
#pragma once

#include "documents/base/DocumentEnums.h"

#include <memory>

namespace networkLayer {
class actionBlock;
class templateCtrl;
} // namespace networkLayer

namespace editors {

// Edits the setters of the macro editor's copy of a block. Main thread.
class ISetterWindow {
public:
    virtual ~ISetterWindow() = default;
    virtual void loadWindow(std::shared_ptr<networkLayer::actionBlock> AB, networkLayer::ctrlType CT) = 0;
};

// Edits the axis curves of the macro editor's copy of a block. Main thread.
class IAxisCurveWindow {
public:
    virtual ~IAxisCurveWindow() = default;
    virtual void LoadWindow(
        std::shared_ptr<networkLayer::actionBlock> AB, std::shared_ptr<const networkLayer::templateCtrl> ctrl)
        = 0;
};

} // namespace editors
