// The screen switch of go-to-screen buttons; the screens' manager implements it.
#pragma once

#include <cstdint>

// Published in `instance`; tests install a double. Without one a go-to-screen does nothing.
class ScreenNavigator {
public:
    virtual ~ScreenNavigator() = default;
    // Shows screen 1..6.
    virtual void switchToScreen(std::int32_t screen) = 0;

    static inline ScreenNavigator* instance = nullptr;
};
