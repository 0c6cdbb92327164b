#pragma once
#include "platform/core/Behaviour.h"

namespace sleigh {

class TypeBuilder;

/// Initialises the analytics SDK on its first frame.
class GAInit : public Behaviour {
public:
    void FirstFrame() override;

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
