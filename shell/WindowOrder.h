// The sorting orders of the app's window layers, from the live controls up.
#pragma once

#include <cstdint>

namespace shell::windowOrder {

// Every live control's handle draws at this order on a canvas of its own.
inline constexpr int32_t liveControls = 10;
// The edit menu with its palette, over the controls being edited and under every window.
inline constexpr int32_t editMenu = 15;
// The game, project, screens and settings windows.
inline constexpr int32_t window = 20;
// Pickers opened from a window, and a window asked to the top.
inline constexpr int32_t picker = 30;
// The download progress bar, over any window that starts a download.
inline constexpr int32_t progress = 40;
// The password and server-choice windows, which a lost link may raise over anything else.
inline constexpr int32_t connection = 50;
// Message boxes and the input dialogs: their answer comes before anything under them.
inline constexpr int32_t dialog = 100;

} // namespace shell::windowOrder
