/*
 * Turns a pair of GLSL sources into a linked program. Build compiles the vertex stage, then the
 * fragment stage, and links them; the first step that fails puts the driver's log into the error
 * text and leaves no shader or program object behind.
 */
#include "backends/gl/GlProgram.h"

#include <algorithm>
#include <vector>

namespace sleigh {
namespace {

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so a shader without a log yields an empty string instead of a read
    // from an empty vector.
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log.data();
}

// The first line of every shader: desktop GL 3.3 core, or WebGL2's GLSL ES 3.00 with its default precision.
#ifdef __EMSCRIPTEN__
constexpr const char* kShaderPreamble = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
constexpr const char* kShaderPreamble = "#version 330 core\n";
#endif

GLuint Compile(GLenum type, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    // GL joins the two strings. The version directive has to come first, so the sources must not
    // carry their own.
    const char* parts[] = {kShaderPreamble, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    error = (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + ShaderLog(shader);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (_program) glDeleteProgram(_program);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
    std::string stageError;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, stageError);
    // Skipped when the vertex stage failed, so stageError keeps that stage's log.
    const GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, fragmentSource, stageError) : 0;
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        error = std::string(name) + " " + stageError;
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    glLinkProgram(_program);
    // An attached shader is only marked for deletion here; GL frees it together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    GLint length = 0;
    glGetProgramiv(_program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetProgramInfoLog(_program, length, nullptr, log.data());
    error = std::string(name) + " link: " + log.data();
    glDeleteProgram(_program);
    // Back to zero so the destructor does not delete the name a second time.
    _program = 0;
    return false;
}

}  // namespace sleigh
