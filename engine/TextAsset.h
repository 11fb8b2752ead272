// A built-in text file (a skin, the skin list, a control template), by name.
#pragma once

#include <string>

namespace engine {

struct TextAsset {
    std::string name;
    std::string text;
};

// Any other built-in file, as bytes, for the loaders that make sprites and fonts of it.
struct RawAsset {
    std::string name;
    // The file's extension without the dot, lower case ("png", "ttf").
    std::string extension;
    std::string bytes;
};

} // namespace engine
