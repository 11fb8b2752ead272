// The macro editor as the simple action panel opens it: a component on the window that the
// "macroShadingPanel" template makes.
#pragma once

#include <functional>
#include <memory>

namespace networkLayer {
class templateCtrl;
}

namespace editors {

// Main thread.
class IMacroEditor {
public:
    virtual ~IMacroEditor() = default;
    // Opens the editor on a copy of the control's block; the caller then shows the window.
    virtual void loadWindow(std::shared_ptr<networkLayer::templateCtrl> ctrl) = 0;
    // Whether the last loadWindow opened the editor; the caller shows the window only then.
    virtual bool opened() const { return true; }
    // Called after OK has stored the edited copy.
    virtual void setDataChanged(std::function<void()> redraw) = 0;
};

} // namespace editors
