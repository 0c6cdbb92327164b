#pragma once
#include "platform/core/Behaviour.h"

namespace sleigh {

class TypeBuilder;

/// A widget of the in-game overlay without behaviour: its hooks are the empty base ones, so the frame loop
/// drops it after its first frame.
class LevelProgressionWidget : public Behaviour {
public:
    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
