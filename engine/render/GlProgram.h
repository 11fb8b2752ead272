// Compiling and linking one shader program from bodies shared by both GL flavours.
#pragma once

#include "engine/render/GlApi.h"

#include <initializer_list>

namespace engine::render {

// Prefixes both bodies with the flavour's version line, binds the attributes to locations
// 0, 1, 2... in the order given, and links. Returns 0 and logs the compiler's words when
// either stage fails.
GLuint buildProgram(const GlApi& gl, const char* vertexBody, const char* fragmentBody,
    std::initializer_list<const char*> attributes);

} // namespace engine::render
