#pragma once
#include "platform/core/Behaviour.h"

namespace sleigh {

class TypeBuilder;

/// Lets authored events on its object start the live camera shake.
class CameraShakeReceiver : public Behaviour {
public:
    /// Restarts the live CameraShake with its full duration; NullReference when there is none.
    void DoCameraShake();

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
