#pragma once
#include <chrono>
#include <string>

#include "platform/render/RenderBackend.h"

namespace sleigh {

/// Passes every call to the real backend and keeps how long the last Draw and Present took, so the
/// statistics line can tell the game's own frame work from the draw submission and the buffer swap.
class TimedBackend : public RenderBackend {
public:
    explicit TimedBackend(RenderBackend& inner) : _inner(inner) {}

    void Draw(const RenderFrame& frame, const MeshLibrary& meshes) override {
        const auto start = std::chrono::steady_clock::now();
        _inner.Draw(frame, meshes);
        _drawSeconds = Since(start);
    }
    bool SaveScreenshot(const std::string& path) override { return _inner.SaveScreenshot(path); }
    void Present() override {
        const auto start = std::chrono::steady_clock::now();
        _inner.Present();
        _presentSeconds = Since(start);
    }
    int DrawCallsLastFrame() const override { return _inner.DrawCallsLastFrame(); }

    double DrawSeconds() const { return _drawSeconds; }
    double PresentSeconds() const { return _presentSeconds; }

private:
    static double Since(std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    RenderBackend& _inner;
    double _drawSeconds = 0.0;
    double _presentSeconds = 0.0;
};

}  // namespace sleigh
