#pragma once
#include "platform/core/Behaviour.h"

namespace sleigh {

class TypeBuilder;

/// A victory volume: a collider tagged "Player" entering it sets that object's Player to VICTORY (the
/// camera's victory framing) and nothing else: no phase change, nothing stored. No shipped level has one.
class VictoryTrigger : public Behaviour {
public:
    void TriggerEntered(Collider& other) override;

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
