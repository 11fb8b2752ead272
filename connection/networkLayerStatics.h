// The app-wide values of the connection component: ports, the number culture and separators.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string_view>

namespace networkLayer {

// The server's port when the settings name none, and what a reset to defaults restores.
inline constexpr std::int32_t defaultServerPort = 45612;
// The app's listening port likewise.
inline constexpr std::int32_t defaultClientPort = 45613;

// The ports in use; the settings file, the password window and the device settings change
// them on the main thread, and link threads may read them.
inline std::atomic<std::int32_t> currentServerPort { defaultServerPort };
inline std::atomic<std::int32_t> currentClientPort { defaultClientPort };

// Set and cleared by the link's send loop.
inline std::atomic<bool> isSendingFlag { true };

// Numbers in documents and commands use the en-US forms; documents/base/ValueForms writes and
// reads exactly those, with no locale involved, so this name is only a label.
inline constexpr std::string_view usCulture = "en-US";

// Separators for splitting list attributes; `or` is a C++ keyword, hence the underscore.
inline constexpr std::array<char, 1> semicolon { ';' };
inline constexpr std::array<char, 1> or_ { '|' };

} // namespace networkLayer
