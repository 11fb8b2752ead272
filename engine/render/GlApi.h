// The OpenGL entry points the renderer uses: the common subset of OpenGL 3.3 core and OpenGL ES 3.0.
#pragma once

#include <GLES3/gl3.h>
#include <string>

namespace engine::render {

// Which context a window asked for; the shaders' version line follows it.
enum class GlFlavor { Core33, Es30 };

// clang-format off
#define TARVIC_GL_FUNCTIONS(X)                                                                     \
    X(ActiveTexture) X(AttachShader) X(BindAttribLocation) X(BindBuffer) X(BindFramebuffer)        \
    X(BindRenderbuffer) X(BindTexture) X(BindVertexArray) X(BlendFuncSeparate) X(BlitFramebuffer)  \
    X(BufferData) X(BufferSubData) X(CheckFramebufferStatus) X(Clear) X(ClearColor) X(ColorMask)   \
    X(CompileShader) X(CreateProgram) X(CreateShader) X(DeleteBuffers) X(DeleteFramebuffers)       \
    X(DeleteProgram) X(DeleteRenderbuffers) X(DeleteShader) X(DeleteTextures)                      \
    X(DeleteVertexArrays) X(DepthFunc) X(DepthMask) X(Disable) X(DrawElements) X(Enable) X(EnableVertexAttribArray)          \
    X(Finish) X(FramebufferRenderbuffer) X(FramebufferTexture2D) X(GenBuffers) X(GenFramebuffers)  \
    X(GenRenderbuffers) X(GenTextures) X(GenVertexArrays) X(GetError) X(GetIntegerv)               \
    X(GetProgramInfoLog) X(GetProgramiv) X(GetShaderInfoLog) X(GetShaderiv) X(GetString)           \
    X(GetUniformLocation) X(LinkProgram) X(PixelStorei) X(ReadBuffer) X(ReadPixels)                \
    X(RenderbufferStorage) X(RenderbufferStorageMultisample) X(Scissor) X(ShaderSource)            \
    X(TexImage2D) X(TexParameteri) X(TexSubImage2D) X(Uniform1f) X(Uniform1i) X(Uniform2f)         \
    X(Uniform3f) X(Uniform4f) X(UniformMatrix3fv) X(UniformMatrix4fv) X(UseProgram)                 \
    X(VertexAttribPointer) X(Viewport)
// clang-format on

// Function pointers loaded from the current context through SDL. Calls read like GL's own:
// gl.Clear(GL_COLOR_BUFFER_BIT).
struct GlApi {
#define TARVIC_GL_MEMBER(name) decltype(&::gl##name) name = nullptr;
    TARVIC_GL_FUNCTIONS(TARVIC_GL_MEMBER)
#undef TARVIC_GL_MEMBER

    GlFlavor flavor = GlFlavor::Core33;

    // Loads every entry point from the context current on this thread. Returns false and
    // names the first missing one in `error` when the context lacks any.
    bool load(GlFlavor contextFlavor, std::string* error);

    // The first line of every shader for this flavour.
    const char* shaderHeader() const;
};

} // namespace engine::render
