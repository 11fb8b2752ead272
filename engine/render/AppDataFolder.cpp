// The data folder from the environment or SDL's preference path.
#include "engine/render/AppDataFolder.h"

#include <SDL.h>
#include <cstdlib>

namespace engine::render {

std::filesystem::path appDataFolder()
{
    if (const char* folder = std::getenv("TARVIC_DATA_DIR"); folder && *folder)
        return folder;
    // Needs no SDL_Init, so the headless run finds the same folder as the window.
    if (char* pref = SDL_GetPrefPath("Tarvic", "tarvic-panel")) {
        std::filesystem::path folder(pref);
        SDL_free(pref);
        return folder;
    }
    return {};
}

} // namespace engine::render
