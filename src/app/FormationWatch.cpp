/*
 * Gathers one level's herd figures from live game state. StartLevel clears the figures together
 * with the running in-view sum and counts leftover deer by name across the engine's scenes; Frame
 * then adds one frame at a time. The in-view average is worked out again on each counted frame, so
 * the figures can be read between frames.
 */
#include "app/FormationWatch.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "herd/PlayerSanta.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace sleigh {
namespace {

// An object being destroyed is not counted itself, but its children are still searched.
int CountNamed(const SceneObject& object, const std::string& name) {
    int n = object.name == name && !object.IsBeingDestroyed() ? 1 : 0;
    for (const auto& child : object.Children()) n += CountNamed(*child, name);
    return n;
}

bool InView(const Camera& camera, const Camera::Projection& projection, Vec3 world) {
    const Vec3 v = projection.WorldToViewportPoint(world);
    return v.z >= camera.nearPlane && v.z <= camera.farPlane && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f &&
           v.y <= 1.0f;
}

}  // namespace

std::string FormationWatch::DeerName(const PlayerSanta& santa) {
    if (const SceneObject* live = santa.deer.live.Get()) return live->name;
    if (santa.deer.object && santa.deer.object->is_object()) return santa.deer.object->value("name", "");
    return {};
}

int FormationWatch::StartLevel(const Engine& engine, const PlayerSanta* santa) {
    _figures = FormationFigures{};
    _inViewSum = 0.0;
    if (!santa) return 0;
    const std::string name = DeerName(*santa);
    if (name.empty()) return 0;
    int alive = 0;
    for (const auto& scene : engine.Scenes())
        for (const auto& root : scene->Roots()) alive += CountNamed(*root, name);
    // Slot 0 holds the sleigh, so a list of 6 means 5 deer; with 8 living objects of that name, 3
    // are left over. The clamp covers an empty list.
    const int herd = std::max(static_cast<int>(santa->instantiatedList.size()) - 1, 0);
    return std::max(alive - herd, 0);
}

void FormationWatch::Frame(const PlayerSanta* santa) {
    if (!santa || santa->instantiatedList.size() < 2) return;
    ++_figures.frames;
    if (santa->FormationComplete()) {
        ++_figures.complete;
        const SceneNode* sleigh = santa->instantiatedList[0].Get();
        if (sleigh && santa->SleighPlace())
            _figures.maxSleighLag =
                std::max(_figures.maxSleighLag, Vec3::Distance(sleigh->Position(), *santa->SleighPlace()));
    }
    const Camera* camera = Camera::Main();
    const Camera::Projection projection = camera ? camera->CurrentProjection() : Camera::Projection{};
    int seen = 0, deer = 0;
    for (size_t i = 1; i < santa->instantiatedList.size(); ++i) {
        const SceneNode* node = santa->instantiatedList[i].Get();
        if (!node) continue;
        ++deer;
        if (camera && InView(*camera, projection, node->Position())) ++seen;
    }
    // A frame with no living deer adds nothing but still counts in the divisor. Seeing 3 of 4
    // deer, then 4 of 4, gives (0.75 + 1) / 2 = 0.875.
    if (deer > 0) _inViewSum += static_cast<double>(seen) / static_cast<double>(deer);
    _figures.deerInView = _inViewSum / static_cast<double>(_figures.frames);
}

}  // namespace sleigh
