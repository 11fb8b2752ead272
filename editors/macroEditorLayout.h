// The heights the macro editor's lists are laid out with.
#pragma once

#include <cstddef>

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

} // namespace editors::macroLayout
