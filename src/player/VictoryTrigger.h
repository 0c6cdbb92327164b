#pragma once
#include "platform/core/Behaviour.h"

namespace sleigh {

class TypeBuilder;

/// A course volume: a collider tagged "Player" entering it calls Victory() of that object's Player.
class VictoryTrigger : public Behaviour {
public:
    void TriggerEntered(Collider& other) override;

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
