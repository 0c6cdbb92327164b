#pragma once
#include <string>

#include "backends/gl/GlApi.h"

namespace sleigh {

/// A linked GLSL program; deletes itself.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; false with the driver's log in `error`, prefixed by `name`.
    [[nodiscard]] bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
                             std::string& error);
    void Use() const { glUseProgram(_program); }
    /// Location of a uniform, looked up once at set-up (-1 when the driver optimised it away).
    GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

private:
    GLuint _program = 0;
};

}  // namespace sleigh
