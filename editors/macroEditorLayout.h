// The heights the macro editor's lists are laid out with.
#pragma once

#include <cstddef>

namespace engine {
class SceneObject;
}

namespace editors::macroLayout {

inline constexpr int spacing = 5;
inline constexpr int addButtonHeight = 30;
inline constexpr int actionRowHeight = 60;
inline constexpr int nodeHeaderHeight = 50;

// A node row with that many action rows.
inline constexpr int nodeRowHeight(std::size_t actions)
{
    return nodeHeaderHeight + addButtonHeight + static_cast<int>(actions) * (actionRowHeight + spacing) + 10;
}

// Places the shown children of `panel` one under the other from its top, full width, each as
// tall as its LayoutElement's preferred height (30 without one), and returns the height they
// take with the margins. Rows going at the frame's end take no room. The lists are placed by
// hand: a layout group over hundreds of rows would measure every text in them each time.
float stackRows(engine::SceneObject& panel, float margin);

} // namespace editors::macroLayout
