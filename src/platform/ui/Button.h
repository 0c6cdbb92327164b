#pragma once
#include <vector>

#include "platform/content/AuthoredCall.h"
#include "platform/core/Behaviour.h"

namespace sleigh {

class TypeBuilder;

/// A control that runs its authored bindings when clicked (pointer down and up over it). It always
/// receives pointer events, so a tap on it is "over the UI".
class Button : public Behaviour {
public:
    std::vector<AuthoredCall> onClick;
    bool interactable = true;

    /// Runs the bindings in order (each failure is logged on its own).
    void Click();

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
