#include "platform/render/GaitBob.h"

#include <cmath>

#include "platform/content/TypeBuilder.h"
#include "platform/core/SceneNode.h"

namespace sleigh {

namespace {
constexpr float kTwoPi = 6.2831853f;
}

void GaitBob::Created() {
    _restPosition = Node().LocalPosition();
    _restRotation = Node().LocalRotation();
}

void GaitBob::EveryFrame() {
    const SceneNode* parent = Node().Parent();
    if (!parent) return;
    const float phase = parent->Position().z * stepsPerUnit * kTwoPi;
    // A hop per step (the rectified sine), and a roll that swings once per two steps.
    const float hop = std::abs(std::sin(phase));
    Node().SetLocalPosition(_restPosition + Vec3{0.0f, bob * hop, 0.0f});
    Node().SetLocalRotation(_restRotation * Quat::Euler(0.0f, 0.0f, sway * std::sin(phase)));
}

void GaitBob::Describe(TypeBuilder& t) {
    t.Field("bob", &GaitBob::bob).Field("sway", &GaitBob::sway).Field("stepsPerUnit", &GaitBob::stepsPerUnit);
}

}  // namespace sleigh
