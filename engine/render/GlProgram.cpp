// Shader compilation with the info log sent to the engine's log.
#include "engine/render/GlProgram.h"

#include "engine/Log.h"

#include <string>

namespace engine::render {

namespace {

// Builds one GL program from two shader bodies and hands back its name, or 0. Data flows from
// buildProgram into compile once per stage, then through attribute binding to the link. Failure
// paths delete the GL objects made so far, so a caller has something to free only when the result
// is non-zero.
GLuint compile(const GlApi& gl, GLenum type, const char* body)
{
    const char* sources[] = { gl.shaderHeader(), body };
    GLuint shader = gl.CreateShader(type);
    gl.ShaderSource(shader, 2, sources, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        logError(std::string("shader does not compile: ") + log);
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GLuint buildProgram(const GlApi& gl, const char* vertexBody, const char* fragmentBody,
    std::initializer_list<const char*> attributes)
{
    GLuint vs = compile(gl, GL_VERTEX_SHADER, vertexBody);
    GLuint fs = compile(gl, GL_FRAGMENT_SHADER, fragmentBody);
    if (!vs || !fs) {
        if (vs)
            gl.DeleteShader(vs);
        if (fs)
            gl.DeleteShader(fs);
        return 0;
    }
    GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    // Bindings take effect at the next link, so this loop has to run before LinkProgram.
    GLuint location = 0;
    for (const char* name : attributes)
        gl.BindAttribLocation(program, location++, name);
    gl.LinkProgram(program);
    // GL only marks an attached shader for deletion, so the program keeps both until it is deleted
    // itself.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint linked = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
        logError(std::string("shader program does not link: ") + log);
        gl.DeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace engine::render
