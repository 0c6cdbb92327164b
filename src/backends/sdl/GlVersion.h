#pragma once
#include <optional>
#include <string_view>

namespace sleigh {

/// A context's GL_VERSION string read as the API and its major.minor: "3.3 (Core Profile) Mesa 22.3.6"
/// is desktop 3.3, "OpenGL ES 3.0 (WebGL 2.0 (OpenGL ES 3.0 Chromium))" is ES 3.0.
struct GlVersion {
    bool es = false;
    int major = 0;
    int minor = 0;

    /// Empty when the text holds no version.
    static std::optional<GlVersion> Parse(std::string_view text);
    /// Whether the game's renderer runs on it: desktop GL 3.3 and later in the desktop build, OpenGL ES 3.0
    /// and later (WebGL2) where the shaders are built as GLSL ES (`esShaders`).
    bool Suffices(bool esShaders) const;
};

}  // namespace sleigh
