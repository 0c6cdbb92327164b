#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "TestSupport.h"
#include "backends/headless/RecordingAudio.h"
#include "backends/headless/RecordingHaptics.h"
#include "backends/headless/ScriptedInput.h"
#include "game/GameTypes.h"
#include "platform/audio/AudioService.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/haptics/HapticsService.h"

namespace sleigh::testing {

/// The one place that builds an engine for a game test: the game's component types registered,
/// recording audio and haptics and scripted input attached, frames of kFrame, and look-ups that fail
/// with the path they looked for. The backends outlive the engine.
class GameRig {
public:
    static constexpr double kFrame = testing::kFrame;

    explicit GameRig(EngineConfig config = {}) : engine(std::move(config)) {
        RegisterGameTypes(engine.Registry());
        engine.Audio().SetBackend(&audio);
        engine.Haptics().SetBackend(&haptics);
        engine.SetInputSource(&input);
    }
    GameRig(const GameRig&) = delete;
    GameRig& operator=(const GameRig&) = delete;

    /// Runs `count` frames of kFrame.
    void Frames(int count = 1) { engine.RunFrames(count, kFrame); }
    /// The number of the frame that runs next: the frame to write scripted input for.
    long NextFrame() const { return engine.time.frameCount + 1; }
    /// Runs frames until `done` holds (at most `limit`); true when it held.
    bool RunUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) Frames(1);
        return done();
    }

    /// The object at `path` ("Root/Child") in the loaded scenes; throws naming the path when there is none.
    SceneObject& Find(std::string_view path) const {
        SceneObject* object = engine.FindObject(path);
        if (!object) throw std::runtime_error("no object " + std::string(path));
        return *object;
    }
    /// The T on the object at `path`; throws naming the path when the object or the component is missing.
    template <class T>
    T& Get(std::string_view path) const {
        T* component = Find(path).GetComponent<T>();
        if (!component) throw std::runtime_error("no such component on " + std::string(path));
        return *component;
    }

    /// A content template ("templates/ui/hud.json") made live in the active scene at the origin.
    SceneObject& Instantiate(const std::string& templatePath) {
        return engine.Content().Instantiate(engine.Content().Template(templatePath), Vec3{},
                                            Quat::Identity());
    }
    /// The objects of a scene written as JSON text added to the active scene and woken as a loaded scene's
    /// are; `name` is where content errors point.
    void AddContent(const std::string& sceneText, const std::string& name) {
        for (auto& root : engine.Content().BuildFromText(sceneText, name))
            engine.AdoptRoot(engine.ActiveScene(), std::move(root), true);
    }

    RecordingAudio audio;
    RecordingHaptics haptics;
    ScriptedInput input;
    Engine engine;
};

/// A GoogleTest fixture on the rig: `engine`, the backends and the helpers are the fixture's own.
class GameTest : public ::testing::Test, public GameRig {
protected:
    explicit GameTest(EngineConfig config = {}) : GameRig(std::move(config)) {}
};

}  // namespace sleigh::testing
