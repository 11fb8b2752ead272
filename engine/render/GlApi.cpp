// Loading the GL entry points through SDL, which knows how the current context exposes them.
#include "engine/render/GlApi.h"

#include <SDL.h>

namespace engine::render {

bool GlApi::load(GlFlavor contextFlavor, std::string* error)
{
    flavor = contextFlavor;
#define TARVIC_GL_LOAD(name)                                                                                 \
    name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress("gl" #name));                              \
    if (!name) {                                                                                             \
        if (error)                                                                                           \
            *error = "missing GL entry point gl" #name;                                                      \
        return false;                                                                                        \
    }
    TARVIC_GL_FUNCTIONS(TARVIC_GL_LOAD)
#undef TARVIC_GL_LOAD
    return true;
}

const char* GlApi::shaderHeader() const
{
    // Both dialects accept the same body: in/out qualifiers, texture() and one colour output.
    return flavor == GlFlavor::Es30 ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

} // namespace engine::render
