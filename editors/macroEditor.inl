// The UI-entry guard of the macro editor and its rows.
#pragma once

#include "actions/model/NotSupportedError.h"
#include "engine/Log.h"

#include <exception>
#include <string>

namespace editors {

template <class F> void macroEditor::guarded(const char* where, F&& handler)
{
    try {
        handler();
    } catch (const networkLayer::NotSupportedError& e) {
        engine::logWarning(std::string(where) + ": " + e.what());
    } catch (const std::exception& e) {
        engine::logError(std::string(where) + ": " + e.what());
    }
}

} // namespace editors
