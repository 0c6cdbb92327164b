// Per-frame cost and heap allocations of the HUD widgets, the swipe detector and the popup queue.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "game/GameTypes.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"
#include "ui/PopupManager.h"
#include "ui/SettingsPopup.h"
#include "ui/SwipeDetector.h"
#include "ui/TextColorAnimation.h"
#include "ui/TutorialMovement.h"
#include "ui/UpdateUIPosition.h"

namespace sleigh {
namespace {

/// A finger that sweeps back and forth across a phone screen, 20 px per frame, lifting every 60 frames.
class SweepingFinger final : public InputSource {
public:
    void Poll(long frame, InputSnapshot& out) override {
        out = InputSnapshot{};
        out.screenWidth = 1080;
        out.screenHeight = 1920;
        out.isMobile = true;
        const long step = frame % 60;
        const float x = 100.0f + 15.0f * static_cast<float>(step);
        out.touches[0] = {0,
                          {x, 900.0f},
                          step == 0    ? TouchPhase::Began
                          : step == 59 ? TouchPhase::Ended
                                       : TouchPhase::Moved};
        out.touchCount = 1;
    }
};

class SwipeCounter : public Behaviour {
public:
    long swipes = 0;
    void OnSwipe(SwipeDetector::SwipeDirection) { ++swipes; }
};

/// The HUD and popup templates with a camera, a followed object, a blinking label and a swipe listener.
struct Hud {
    Hud() {
        Log::SetQuietBelow(LogLevel::Error);
        RegisterGameTypes(engine.Registry());
        engine.SetInputSource(&finger);
        ContentLibrary& content = engine.Content();
        SceneObject& hud =
            content.Instantiate(content.Template("templates/ui/hud.json"), Vec3{}, Quat::Identity());
        content.Instantiate(content.Template("templates/ui/popups.json"), Vec3{}, Quat::Identity());
        engine.CreateObject("Camera").AddComponent<Camera>();
        SceneObject& target = engine.CreateObject("Target");
        target.AddComponent<TutorialMovement>();
        SceneObject& label = engine.CreateObject("Label", &hud.Node());
        label.AddComponent<UiRect>();
        label.AddComponent<TextLabel>();
        label.AddComponent<TextColorAnimation>().Reset();
        UpdateUIPosition& follow = label.AddComponent<UpdateUIPosition>();
        follow.worldObject = &target.Node();
        follow.canvasRect = hud.GetComponent<UiRect>();
        SceneObject& swipes = engine.CreateObject("Swipes");
        counter = &swipes.AddComponent<SwipeCounter>();
        swipes.AddComponent<SwipeDetector>().Swipe.Register(counter, &SwipeCounter::OnSwipe);
        engine.RunFrames(120, TimeState::kFrameSeconds);
    }
    SweepingFinger finger;
    Engine engine;
    SwipeCounter* counter = nullptr;
};

void BM_HudFrames(benchmark::State& state) {
    Hud hud;
    long frames = 0;
    const long before = bench::Allocations();
    for (auto _ : state) {
        hud.engine.RunFrame(TimeState::kFrameSeconds);
        ++frames;
    }
    const long allocations = bench::Allocations() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["swipes"] = static_cast<double>(hud.counter->swipes);
}
BENCHMARK(BM_HudFrames);

/// Queue the settings popup, show it, close it and let it fade: one cycle every 10 frames.
void BM_PopupCycle(benchmark::State& state) {
    Hud hud;
    PopupManager& manager = *PopupManager::instance;
    UiPopup& settings = *SettingsPopup::instance;
    long cycles = 0;
    const long before = bench::Allocations();
    for (auto _ : state) {
        manager.AddPopupToQueue(&settings);
        hud.engine.RunFrame(TimeState::kFrameSeconds);
        settings.Close();
        hud.engine.RunFrames(9, TimeState::kFrameSeconds);
        ++cycles;
    }
    const long allocations = bench::Allocations() - before;
    state.counters["allocs_per_cycle"] = static_cast<double>(allocations) / static_cast<double>(cycles);
}
BENCHMARK(BM_PopupCycle);

/// The same switching of the popup's object on and off without the popup code: the popup cycle's
/// allocations are the engine's activation work, which this baseline shows on its own.
void BM_ActivationBaseline(benchmark::State& state) {
    Hud hud;
    UiPopup& settings = *SettingsPopup::instance;
    long cycles = 0;
    const long before = bench::Allocations();
    for (auto _ : state) {
        settings.Owner().SetActive(true);
        hud.engine.RunFrame(TimeState::kFrameSeconds);
        settings.Owner().SetActive(false);
        hud.engine.RunFrames(9, TimeState::kFrameSeconds);
        ++cycles;
    }
    const long allocations = bench::Allocations() - before;
    state.counters["allocs_per_cycle"] = static_cast<double>(allocations) / static_cast<double>(cycles);
}
BENCHMARK(BM_ActivationBaseline);

}  // namespace
}  // namespace sleigh

BENCHMARK_MAIN();
