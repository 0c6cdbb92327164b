/*
 * Picks the main camera and projects world points into the view. Each camera enters itself in a
 * shared list when constructed and leaves it when destroyed; Main filters that list and ranks the
 * rest by tag, then by hierarchy order. Projection copies pose and lens into a Projection, which
 * does the arithmetic for one point or many. The list and the cached tangent have no lock.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/math/MathUtil.h"

namespace sleigh {

namespace {

constexpr float kMinDepth = 1e-6f;

/// Every camera that exists, in no order; a scene holds only a few.
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Besides leaving out cameras of other scenes, this check ensures that ComesBefore finds both
// scenes in the engine's list.
bool InEngine(const SceneObject& object, const Engine& engine) {
    const Scene* scene = object.GetScene();
    for (const auto& s : engine.Scenes())
        if (s.get() == scene) return true;
    return false;
}

/// The object and its ancestors, the root first.
void ChainOf(const SceneObject& object, std::vector<const SceneObject*>& chain) {
    chain.clear();
    for (const SceneObject* o = &object; o; o = o->Parent()) chain.push_back(o);
    std::reverse(chain.begin(), chain.end());
}

// An item that is not in the list gets the list's size and so sorts after those that are.
template <class List>
size_t IndexIn(const List& list, const void* item) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == item) return i;
    return list.size();
}

/// Whether `a` comes before `b` in hierarchy order: scene, then roots, then children, then components.
bool ComesBefore(const Camera& a, const Camera& b, const Engine& engine) {
    static std::vector<const SceneObject*> chainA, chainB;  // main thread only; kept to spare allocations
    ChainOf(a.Owner(), chainA);
    ChainOf(b.Owner(), chainB);
    if (chainA.front() != chainB.front()) {
        const Scene* sceneA = chainA.front()->GetScene();
        const Scene* sceneB = chainB.front()->GetScene();
        if (sceneA != sceneB) return IndexIn(engine.Scenes(), sceneA) < IndexIn(engine.Scenes(), sceneB);
        return IndexIn(sceneA->Roots(), chainA.front()) < IndexIn(sceneA->Roots(), chainB.front());
    }
    // The roots are equal here, so the search starts below them and `level - 1` always names a
    // shared ancestor. For chains Root, A, X and Root, B it stops at 1, and A and B are compared
    // among Root's children.
    size_t level = 1;
    while (level < chainA.size() && level < chainB.size() && chainA[level] == chainB[level]) ++level;
    if (level < chainA.size() && level < chainB.size()) {
        const auto& siblings = chainA[level - 1]->Children();
        return IndexIn(siblings, chainA[level]) < IndexIn(siblings, chainB[level]);
    }
    if (chainA.size() != chainB.size()) return chainA.size() < chainB.size();  // an ancestor comes first
    const auto& components = a.Owner().Behaviours();
    return IndexIn(components, &a) < IndexIn(components, &b);
}

}  // namespace

Camera::Camera() { LiveCameras().push_back(this); }

// Main dereferences every pointer in the list, so a destroyed camera must not stay in it.
Camera::~Camera() { std::erase(LiveCameras(), this); }

Camera* Camera::Main() {
    if (!Engine::HasCurrent()) return nullptr;
    const Engine& engine = Engine::Current();
    Camera* best = nullptr;
    bool bestTagged = false;
    for (Camera* camera : LiveCameras()) {
        if (!camera->IsEnabled() || !camera->Owner().ActiveInHierarchy() ||
            !InEngine(camera->Owner(), engine))
            continue;
        const bool tagged = camera->Owner().CompareTag("MainCamera");
        if (best && (bestTagged && !tagged)) continue;
        // The list has no order, so among cameras equal in tag the earlier in the hierarchy must
        // be sought; a tagged one replaces an untagged one without this comparison.
        if (best && tagged == bestTagged && !ComesBefore(*camera, *best, engine)) continue;
        best = camera;
        bestTagged = tagged;
    }
    return best;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    return CurrentProjection().WorldToViewportPoint(world);
}

Camera::Projection Camera::CurrentProjection() const {
    const SceneNode& node = Node();
    // The axes need unit length for the dot products in Projection to be distances in world units.
    const Quat rotation = node.Rotation().Normalized();
    return {node.Position(), rotation.Right(), rotation.Up(), rotation.Forward(), TanHalfFov(), Aspect()};
}

Vec3 Camera::Projection::WorldToViewportPoint(Vec3 world) const {
    const Vec3 offset = world - position;
    const float side = offset.Dot(right);
    const float lift = offset.Dot(up);
    const float depth = offset.Dot(forward);
    // A point in the camera's plane has no projection; a tiny depth of the same sign keeps it finite.
    const float divisor = std::abs(depth) < kMinDepth ? (depth < 0.0f ? -kMinDepth : kMinDepth) : depth;
    // With tanHalfFov 1 and aspect 2, a point 5 to the side and 10 ahead gives 0.5 + 2.5 / 20 =
    // 0.625. At depth -10 it gives the mirrored 0.375, so callers must check z to tell front from
    // back.
    const float x = 0.5f + 0.5f * side / (divisor * tanHalfFov * aspect);
    const float y = 0.5f + 0.5f * lift / (divisor * tanHalfFov);
    return {x, y, depth};
}

float Camera::TanHalfFov() const {
    // Same clamp as the renderer, so what is drawn and what is projected agree.
    if (fieldOfView != _tanFieldOfView) {
        // The clamp keeps the half angle between 0.5 and 89.5 degrees, so the tangent is positive
        // and finite and can be divided by.
        _tanHalfFov = std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
        _tanFieldOfView = fieldOfView;
    }
    return _tanHalfFov;
}

float Camera::Aspect() const {
    const InputSnapshot& input = Engine::Current().input;
    // Without a usable screen size the view counts as square, which avoids a zero or infinite
    // ratio.
    if (input.screenWidth <= 0 || input.screenHeight <= 0) return 1.0f;
    return static_cast<float>(input.screenWidth) / static_cast<float>(input.screenHeight);
}

void Camera::Describe(TypeBuilder& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearPlane", &Camera::nearPlane)
        .Field("farPlane", &Camera::farPlane);
}

}  // namespace sleigh
