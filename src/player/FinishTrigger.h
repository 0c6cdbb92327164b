#pragma once
#include "platform/core/SceneSingleton.h"

namespace sleigh {

class TypeBuilder;

/// The finish volume: a collider tagged "Player" entering it wins the level through the play-time
/// controller (the player's own state is not changed).
class FinishTrigger : public SceneSingleton<FinishTrigger> {
public:
    void TriggerEntered(Collider& other) override;

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
