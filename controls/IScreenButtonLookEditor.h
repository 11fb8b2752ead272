// The top bar's look editor as the top-bar buttons open it; it lives in edit mode, above them.
#pragma once

class ScreenButtonParam;

// Implemented by the editor's component in its window. Main thread.
class IScreenButtonLookEditor {
public:
    virtual ~IScreenButtonLookEditor() = default;
    // Opens the editor on `button`, showing and editing its look.
    virtual void Init(ScreenButtonParam& button) = 0;
};
