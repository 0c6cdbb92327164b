#include <nlohmann/json.hpp>

#include "course/MultiplierObject.h"
#include "fuzz/FirstLoggedError.h"
#include "fuzz/FuzzContentFolder.h"
#include "fuzz/FuzzTarget.h"
#include "game/GameTypes.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/physics/Collider.h"

namespace sleigh {
namespace {

/// Frames after the pass: the herd's one-deer steps run on them.
constexpr int kFramesAfterPass = 60;

}  // namespace

// The label as a level author writes it on a gate authored as set up; the player's ball passes through.
std::string FuzzGateLabel(std::string_view input) {
    const nlohmann::json gate = {
        {"template", "templates/gate.json"},
        {"components",
         {{{"type", "MultiplierObject"}, {"setup", true}, {"multiplierValue", std::string(input)}}}}};
    const nlohmann::json scene = {
        {"objects", {gate, {{"template", "templates/player.json"}, {"position", {0, 0, -2}}}}}};
    const std::string text = scene.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    EngineConfig config;
    config.contentDir = FuzzContentFolder();
    config.dataDir = FuzzContentFolder() / "data";
    Engine engine(config);
    RegisterGameTypes(engine.Registry());
    std::string error;
    try {
        auto roots = engine.Content().BuildFromText(text, "fuzz/gate.json");
        Scene& level = engine.CreateScene("Level");
        SceneObject& gateObject = engine.AdoptRoot(level, std::move(roots[0]), true);
        SceneObject& player = engine.AdoptRoot(level, std::move(roots[1]), true);
        engine.RunFrame(TimeState::kFrameSeconds);  // the gate shows its label
        MultiplierObject* multiplier = gateObject.GetComponent<MultiplierObject>();
        Collider* ball = player.GetComponent<Collider>();
        if (!multiplier || !ball) FuzzFault("the gate or the ball is missing from the templates");
        {
            const FirstLoggedError logged(error);  // what the pass itself reports
            engine.Guard(*multiplier, "TriggerEntered", [&] { multiplier->TriggerEntered(*ball); });
        }
        engine.RunFrames(kFramesAfterPass);
    } catch (const ContentError& e) {
        error = e.what();
    }
    return error;
}

}  // namespace sleigh
