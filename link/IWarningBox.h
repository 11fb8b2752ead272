// The one call through which the work queues open a warning box and learn of its closing.
#pragma once

#include <functional>
#include <string>

// Opens a box showing `text` with a single OK button. Called on the main thread only.
// `onClosed` must be called exactly once, on the main thread, after the box has gone;
// it may be called from inside `show` when the box cannot be opened at all.
class IWarningBox {
public:
    virtual ~IWarningBox() = default;
    virtual void show(const std::string& text, std::function<void()> onClosed) = 0;
};
