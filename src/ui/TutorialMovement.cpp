/*
 * Derives the object's local position each frame from the game clock alone, so nothing
 * accumulates, and changing speed while running makes the object jump along its path.
 */
#include "ui/TutorialMovement.h"

#include <cmath>

#include "platform/content/TypeBuilder.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"

namespace sleigh {

void TutorialMovement::EveryFrame() {
    const float s = static_cast<float>(Time::SinceStart()) * speed;
    // Falls from 1 at s = 0, the figure's tip, to 0.5 at s = π/2, its crossing.
    const float k = 2.0f / (3.0f - std::cos(2.0f * s));
    Node().SetLocalPosition({radiusX * k * std::cos(s), radiusY * k * std::sin(2.0f * s) * 0.5f, 0.0f});
}

void TutorialMovement::Describe(TypeBuilder& t) {
    t.Field("radiusX", &TutorialMovement::radiusX)
        .Field("radiusY", &TutorialMovement::radiusY)
        .Field("speed", &TutorialMovement::speed);
}

}  // namespace sleigh
