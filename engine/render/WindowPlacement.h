// Where the app's window opens on a display.
#pragma once

#include <glm/glm.hpp>

namespace engine::render {

// A rectangle in the display's pixels: the top-left corner and the size.
struct WindowRect {
    int x { 0 };
    int y { 0 };
    int width { 0 };
    int height { 0 };
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// Places a window of the `requested` size inside `usable`, the part of a display that
// windows may take (the desktop's panels left out). A window that fits is centred. One that
// does not keeps its shape, scaled down to fit, as long as that leaves it at least `minimum`
// in both directions; otherwise it takes the whole usable area. The result always lies
// within `usable`, so it is never cut off at an edge nor placed left of or above it. A
// requested size that is not positive asks for the whole usable area; an empty usable area
// leaves the requested size at its corner.
WindowRect placeWindow(glm::ivec2 requested, const WindowRect& usable, glm::ivec2 minimum);

} // namespace engine::render
