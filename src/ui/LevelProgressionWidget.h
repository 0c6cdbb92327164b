#pragma once
#include "platform/core/Behaviour.h"

namespace sleigh {

class TypeBuilder;

/// A placeholder widget of the in-game overlay; it has no behaviour yet.
class LevelProgressionWidget : public Behaviour {
public:
    void FirstFrame() override {}
    void EveryFrame() override {}

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
