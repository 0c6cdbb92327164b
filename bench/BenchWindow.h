#pragma once
// The window and OpenGL renderer of the drawing benchmarks, opened once for the whole program.
#include <memory>
#include <string>

#include "backends/gl/GlRenderer.h"
#include "backends/sdl/SdlWindow.h"

namespace sleigh::bench {

struct BenchWindow {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlRenderer> renderer;  ///< null when there is no display or no OpenGL 3.3
    std::string error;                     ///< why there is no renderer

    /// A hidden 540 x 960 window with its renderer.
    static BenchWindow Open(const char* title) {
        BenchWindow opened;
        SdlWindow::CreateResult window = SdlWindow::Create({title, 540, 960, false, false, false});
        if (!window.window) {
            opened.error = window.error;
            return opened;
        }
        opened.window = std::move(window.window);
        GlRenderer::CreateResult gl = GlRenderer::Create(opened.window->Handle());
        if (!gl.renderer) {
            opened.error = gl.error;
            return opened;
        }
        opened.renderer = std::move(gl.renderer);
        return opened;
    }
};

}  // namespace sleigh::bench
