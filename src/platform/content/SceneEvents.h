#pragma once
#include <vector>

#include "platform/content/AuthoredCall.h"
#include "platform/core/Behaviour.h"

namespace sleigh {

class TypeBuilder;

/// Authored calls run when the object starts: in its first frame (for example a level that hands its
/// player start to the player controller of the main scene).
class SceneEvents : public Behaviour {
public:
    std::vector<AuthoredCall> onFirstFrame;

    void FirstFrame() override { InvokeAll(onFirstFrame, &Owner()); }

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
