#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/math/MathUtil.h"

namespace sleigh {

namespace {

constexpr float kMinDepth = 1e-6f;

/// The first active, enabled camera in hierarchy order, optionally only on objects with a tag.
Camera* FindCamera(const SceneObject& object, bool needTag) {
    if (!object.ActiveInHierarchy()) return nullptr;
    if (!needTag || object.CompareTag("MainCamera"))
        if (Camera* camera = object.GetComponent<Camera>(); camera && camera->IsEnabled()) return camera;
    for (const auto& child : object.Children())
        if (Camera* found = FindCamera(*child, needTag)) return found;
    return nullptr;
}

Camera* FindCamera(const Engine& engine, bool needTag) {
    for (const auto& scene : engine.Scenes())
        for (const auto& root : scene->Roots())
            if (Camera* found = FindCamera(*root, needTag)) return found;
    return nullptr;
}

}  // namespace

Camera* Camera::Main() {
    if (!Engine::HasCurrent()) return nullptr;
    const Engine& engine = Engine::Current();
    if (Camera* tagged = FindCamera(engine, true)) return tagged;
    return FindCamera(engine, false);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const SceneNode& node = Node();
    const Quat rotation = node.Rotation().Normalized();
    const Vec3 offset = world - node.Position();
    const float side = offset.Dot(rotation.Right());
    const float lift = offset.Dot(rotation.Up());
    const float depth = offset.Dot(rotation.Forward());
    // Same clamp as the renderer, so what is drawn and what is projected agree.
    const float tanHalfFov = std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
    // A point in the camera's plane has no projection; a tiny depth of the same sign keeps it finite.
    const float divisor = std::abs(depth) < kMinDepth ? (depth < 0.0f ? -kMinDepth : kMinDepth) : depth;
    const float x = 0.5f + 0.5f * side / (divisor * tanHalfFov * Aspect());
    const float y = 0.5f + 0.5f * lift / (divisor * tanHalfFov);
    return {x, y, depth};
}

float Camera::Aspect() const {
    const InputSnapshot& input = Engine::Current().input;
    if (input.screenWidth <= 0 || input.screenHeight <= 0) return 1.0f;
    return static_cast<float>(input.screenWidth) / static_cast<float>(input.screenHeight);
}

void Camera::Describe(TypeBuilder& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearPlane", &Camera::nearPlane)
        .Field("farPlane", &Camera::farPlane);
}

}  // namespace sleigh
