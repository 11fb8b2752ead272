// The one rule for the app's data folder, shared by the window and the headless run.
#pragma once

#include <filesystem>

namespace engine::render {

// $TARVIC_DATA_DIR when it is set and not empty, else SDL's preference path for the app
// (which SDL makes, owner only, when missing); empty when neither can be had.
std::filesystem::path appDataFolder();

} // namespace engine::render
