#pragma once
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameRig.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace sleigh::testing {

/// The real game content on a fresh data folder, on the game rig: driven frame by frame with scripted
/// input and recording audio and haptics.
class FlowHarness : public GameRig {
public:
    /// `config` names the data folder when a test plays two runs on one (a restart).
    explicit FlowHarness(bool loadMain = true, EngineConfig config = {}) : GameRig(std::move(config)) {
        engine.SetBuildList(engine.Content().ReadBuildList());
        if (loadMain) {
            engine.LoadScene(0, LoadMode::Single);
            Frames(3);
        }
    }

    /// A press and release of the primary pointer at a screen point, then a few frames.
    void TapAt(Vec2 screen, int framesAfter = 3) {
        const long frame = NextFrame();
        input.MouseAt(frame, screen);
        input.Hold(frame, 1);
        Frames(framesAfter);
    }
    /// Taps the centre of the first active button whose click calls `operation`; false when there is none.
    bool TapButton(std::string_view operation, int framesAfter = 3) {
        std::vector<Button*> buttons;
        engine.FindAll(buttons, false);
        for (Button* button : buttons) {
            for (const AuthoredCall& call : button->onClick) {
                const UiRect* rect = button->GetComponent<UiRect>();
                const Canvas* canvas = CanvasOf(button->Owner());
                if (call.call != operation || !rect || !canvas) continue;
                TapAt(canvas->CanvasToScreen(rect->Rect().Center()), framesAfter);
                return true;
            }
        }
        return false;
    }
    /// Screen pixels of a canvas point (canvas units from the centre) at the default 540x960 screen.
    static Vec2 ScreenOf(Vec2 canvas) {
        constexpr float kScale = 0.5f;  // 540x960 screen for a 1080x1920 reference
        return {270.0f + canvas.x * kScale, 480.0f + canvas.y * kScale};
    }

    /// Every JSON line of an event file in the data folder.
    std::vector<nlohmann::json> Events(const std::string& file) const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(engine.Config().dataDir / file);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    /// The lines of one kind of call ("progression", "logAppEvent", ...).
    std::vector<nlohmann::json> Calls(const std::string& file, const std::string& call) const {
        std::vector<nlohmann::json> out;
        for (auto& line : Events(file))
            if (line.value("call", "") == call) out.push_back(line);
        return out;
    }

    static const Canvas* CanvasOf(const SceneObject& object) {
        for (const SceneObject* o = &object; o; o = o->Parent())
            if (const Canvas* canvas = o->GetComponent<Canvas>()) return canvas;
        return nullptr;
    }
};

}  // namespace sleigh::testing
