// Wavefront OBJ text to one engine mesh: vertices, texture coordinates, normals and faces.
#pragma once

#include "engine/gfx/Mesh.h"

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>

class OBJLoader {
public:
    // Raised for text that is not readable geometry; the message names the line.
    class FormatError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Reads the whole text and returns one new mesh with every face of the file in one
    // triangle list; its normals and bounds are recalculated. Material, object and group
    // lines have no effect. Throws FormatError on a vector line without two numbers, a
    // face corner whose parts are not whole numbers, or a position index outside the
    // positions read so far (relative indices included); never returns null.
    static std::shared_ptr<engine::Mesh> LoadOBJFile(std::span<const std::uint8_t> lData);
};
