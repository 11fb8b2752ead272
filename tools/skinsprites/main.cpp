// Writes the built-in UI sprites and their border table into the assets folder given.
#include "tools/skinsprites/SkinSpriteArt.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <assets/sprites folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    const auto sprites = skinsprites::drawAll();
    for (const auto& s : sprites)
        if (!engine::render::writePng(s.image, (folder / (s.name + ".png")).string()))
            return 1;
    std::ofstream table(folder / "SpriteBorders.csv", std::ios::binary);
    table << skinsprites::borderTable(sprites);
    return table ? 0 : 1;
}
