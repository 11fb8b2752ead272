// The connection component's download progress bar as the resource registry drives it.
#pragma once

#include "connection/IResourceProgressBar.h"

namespace networkLayer {

// Forwards to the published connection component (NLStatic); without one it does nothing.
class ResourceProgressBar : public IResourceProgressBar {
public:
    void SetActiveResourcesBare(bool showBare, bool bareValueRecivedBytes, std::string title) override;
    // Main thread; the value is kept inside 0 to 1 and a value that is not a number is dropped.
    void setResourceBareValue(float value) override;
};

} // namespace networkLayer
