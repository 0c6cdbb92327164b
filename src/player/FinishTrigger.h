#pragma once
#include "platform/core/SceneSingleton.h"

namespace sleigh {

class TypeBuilder;

/// The finish volume: a collider tagged "Player" entering it wins the level through
/// PlaytimeController::Victory, which stores the advanced level counter; the player's state is left as it is.
class FinishTrigger : public SceneSingleton<FinishTrigger> {
public:
    void TriggerEntered(Collider& other) override;

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
