// The data folder rule: the environment's folder first, else SDL's preference path.
#include "engine/render/AppDataFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(AppDataFolder, EnvironmentFolderFirstThenThePreferencePath)
{
    const fs::path base = fs::temp_directory_path() / ("app-data-folder-" + std::to_string(::getpid()));
    fs::create_directories(base);
    setenv("TARVIC_DATA_DIR", (base / "chosen").c_str(), 1);
    EXPECT_EQ(engine::render::appDataFolder(), base / "chosen");

    // Empty counts as unset; SDL then makes its folder under the data home.
    setenv("TARVIC_DATA_DIR", "", 1);
    setenv("XDG_DATA_HOME", base.c_str(), 1);
    const fs::path pref = engine::render::appDataFolder();
    EXPECT_EQ(fs::weakly_canonical(pref), fs::weakly_canonical(base / "Tarvic" / "tarvic-panel"));
    EXPECT_TRUE(fs::is_directory(pref));
    unsetenv("TARVIC_DATA_DIR");
    fs::remove_all(base);
}

} // namespace
