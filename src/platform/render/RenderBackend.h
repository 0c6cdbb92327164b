#pragma once
#include <string>

#include "platform/render/RenderFrame.h"

namespace sleigh {

class MeshLibrary;

/// Draws extracted frames. The headless build has none; the windowed build has the OpenGL one.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Draws the frame into the back buffer (does not present).
    virtual void Draw(const RenderFrame& frame, const MeshLibrary& meshes) = 0;
    /// Writes the back buffer as a PNG; false with a logged reason on failure.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    /// Shows the back buffer.
    virtual void Present() = 0;
    virtual int DrawCallsLastFrame() const = 0;
};

}  // namespace sleigh
