// The files of the repository's assets folder, compiled into the program.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace engine {

struct EmbeddedFile {
    // The path inside the assets folder, '/'-separated ("skins/whiteFlatSkin.xml").
    const char* path;
    const unsigned char* data;
    std::size_t size;
};

// In path order; generated at build time.
std::span<const EmbeddedFile> embeddedFiles();

} // namespace engine
