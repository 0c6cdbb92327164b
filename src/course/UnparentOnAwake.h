#pragma once
#include "platform/core/Behaviour.h"

namespace sleigh {

class TypeBuilder;

/// Moves its object to the scene root when play begins, keeping its world pose.
class UnparentOnAwake : public Behaviour {
public:
    void FirstFrame() override;

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
