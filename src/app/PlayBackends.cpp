/*
 * Opens the devices a played run needs and hooks them to the engine's services. Open builds a
 * half-filled object step by step, and an early return destroys it, so the destructor has to cope
 * with any member still being null. The engine keeps raw pointers to these backends, which is why
 * they are unhooked before the members close.
 */
#include "app/PlayBackends.h"

#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/haptics/HapticsService.h"
#include "platform/render/RenderExtractor.h"

namespace sleigh {

PlayBackends::OpenResult PlayBackends::Open(Engine& engine, const SdlWindowOptions& window) {
    std::unique_ptr<PlayBackends> play(new PlayBackends(engine));
    auto created = SdlWindow::Create(window);
    if (!created.window) return {nullptr, created.error};
    play->_window = std::move(created.window);
    // The renderer is created on the window's handle, so the window has to exist first and close
    // last.
    auto gl = GlRenderer::Create(play->_window->Handle());
    if (!gl.renderer) return {nullptr, gl.error};
    play->_gl = std::move(gl.renderer);
    play->_timed = std::make_unique<TimedBackend>(*play->_gl);
    play->_input = std::make_unique<SdlInput>();
    play->_window->AttachInput(play->_input.get());
    play->_rumble = std::make_unique<SdlRumble>(*play->_input);
    engine.Haptics().SetBackend(play->_rumble.get());
    play->AttachSound();
    play->AttachRenderer();
    return {std::move(play), {}};
}

void PlayBackends::AttachSound() {
    std::string error;
    _audio = OpenAlAudio::Open(&error);
    if (_audio) {
        _engine.Audio().SetBackend(_audio.get());
    } else {
        Log::Warning("no sound device (" + error + "); playing without sound");
    }
}

void PlayBackends::AttachRenderer() {
    auto extractor = std::make_unique<RenderExtractor>(_engine);
    // The raw pointer is kept because ownership moves to the engine below, and the destructor
    // still has to reach the extractor.
    _extractor = extractor.get();
    _extractor->SetBackend(_timed.get());  // draws the frame at the end of every engine frame
    _engine.AddSystem(std::move(extractor));
}

PlayBackends::~PlayBackends() {
    if (_extractor) _extractor->SetBackend(nullptr);
    if (_window) {
        _window->SetShownCallback(nullptr);
        _window->AttachInput(nullptr);
    }
    _engine.Audio().SetBackend(nullptr);
    _engine.Haptics().SetBackend(nullptr);
}

}  // namespace sleigh
