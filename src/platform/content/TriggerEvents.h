#pragma once
#include <string>
#include <vector>

#include "platform/content/AuthoredCall.h"
#include "platform/core/Behaviour.h"

namespace sleigh {

class TypeBuilder;

/// Authored calls run when a collider enters this object's trigger volume; with a tag set, only
/// colliders whose object has that tag count. "$other" in a call names the entering object.
class TriggerEvents : public Behaviour {
public:
    std::string tag;
    std::vector<AuthoredCall> onTriggerEntered;

    void TriggerEntered(Collider& other) override;

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
