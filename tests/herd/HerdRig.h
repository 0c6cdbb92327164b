#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "GameRig.h"
#include "herd/DeersCounter.h"
#include "herd/PlayerSanta.h"
#include "herd/PositionTracking.h"
#include "platform/content/ObjectTemplate.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenPlayer.h"
#include "platform/ui/TextLabel.h"
#include "player/Player.h"

namespace sleigh::testing {

/// On the game rig, a player object built in code (Player, PlayerSanta, trail recorder, a "Sleigh" child,
/// a counter with label and pulse) with a bare one-node deer template.
class HerdRig : public GameRig {
public:
    explicit HerdRig(EngineConfig config = {}) : GameRig(std::move(config)) {
        head = &engine.CreateObject("Player");
        head->tag = "Player";
        sleigh = &engine.CreateObject("Sleigh", &head->Node()).Node();
        SceneObject& counterObject = engine.CreateObject("Counter");
        label = &counterObject.AddComponent<TextLabel>();
        label->text = "authored";
        tween = &counterObject.AddComponent<TweenPlayer>();
        tween->tweens.push_back(Tween{});
        counter = &counterObject.AddComponent<DeersCounter>();
        counter->target = head->Node();
        counter->offset = {0.0f, 4.0f, 0.0f};
        counter->quantityText = label;
        counter->tween = tween;
        player = &head->AddComponent<Player>();
        trail = &head->AddComponent<PositionTracking>();
        santa = &head->AddComponent<PlayerSanta>();
        santa->positionTracking = trail;
        santa->mainTransform = *sleigh;
        santa->deer.object = std::make_shared<const nlohmann::json>(nlohmann::json{{"name", "Deer"}});
        santa->deersCounter = counter;
    }

    int Size() const { return santa->multiplierQuantity; }
    size_t Roster() const { return santa->instantiatedList.size(); }

    /// The herd's start: the sleigh alone for a second, then two deer (size 3); haptics and sounds cleared.
    void StartHerd() {
        RunUntil([this] { return Size() == 3 && engine.scheduler.PendingCount() == 0; }, 120);
        haptics.Clear();
        audio.ClearPlays();
    }
    /// From a started herd, brings the herd to `size` through the operations, then clears haptics.
    void GrowTo(int size) {
        if (size > Size()) santa->Add(size - Size());
        if (size < Size()) santa->Subtract(Size() - size);
        RunUntil([this] { return engine.scheduler.PendingCount() == 0; }, 200);
        haptics.Clear();
    }
    int LightPulses() const { return haptics.Count(HapticKind::LightImpact); }

    SceneObject* head = nullptr;
    SceneNode* sleigh = nullptr;
    TextLabel* label = nullptr;
    TweenPlayer* tween = nullptr;
    DeersCounter* counter = nullptr;
    Player* player = nullptr;
    PositionTracking* trail = nullptr;
    PlayerSanta* santa = nullptr;
};

}  // namespace sleigh::testing
