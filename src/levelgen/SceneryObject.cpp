#include "levelgen/SceneryObject.h"

#include <cmath>

#include "platform/math/RandomService.h"
#include "platform/spline/TrackViewMesh.h"

namespace sleigh {
namespace {

constexpr float kScenerySink = 0.3f;  ///< metres scenery stands into the snow, so it never floats
constexpr uint64_t kScenerySeed = 0x5ce7e5ce7e5ull;  ///< mixed into the level's seed for its scenery

/// Whether a copy of a tall kind would reach into the band the camera sees the herd through.
bool InCameraCorridor(const SceneryKind& kind, float x, float scale, const CameraCorridor& corridor) {
    if (!kind.tall || x * corridor.side <= 0.0f) return false;
    return std::abs(x) - kind.radius * scale < corridor.clear;
}

}  // namespace

LevelJson SceneryObject(const std::vector<SceneryKind>& kinds, float trackWidth, const CourseProfile& profile,
                        uint64_t seed, const CameraCorridor& corridor) {
    RandomService random(seed ^ kScenerySeed);
    const TrackLook look;
    const float half = trackWidth * 0.5f;
    const float wall = half + look.bankWidth;
    LevelJson objects = LevelJson::array();
    for (const SceneryKind& kind : kinds) {
        LevelJson placements = LevelJson::array();
        for (float z = profile.StartZ(); z <= profile.EndZ(); z += kind.spacing) {
            for (const float side : {-1.0f, 1.0f}) {
                const float out = random.Range(kind.near, kind.far);
                const float keep =
                    kind.thinning > 0.0f ? std::exp2(-(out - kind.near) / kind.thinning) : 1.0f;
                const float draw = random.Range(0.0f, 1.0f), yaw = random.Range(0.0f, 360.0f);
                const float scale = random.Range(kind.smallest, kind.largest);
                const float at = z + random.Range(-0.4f, 0.4f) * kind.spacing;
                const float x = side * (wall + out);
                if (draw >= kind.chance * keep || profile.GapAt(at) || at < profile.StartZ() ||
                    at > profile.EndZ() || InCameraCorridor(kind, x, scale, corridor))
                    continue;
                const float y = profile.HeightAt(at) + look.GroundAt(half, x) - kScenerySink;
                // Quarters of a metre and eighths of a size are exact in binary: short numbers.
                for (const float v : {x, y, at}) placements.push_back(std::round(v * 4.0f) / 4.0f);
                placements.push_back(std::round(yaw));
                placements.push_back(std::round(scale * 8.0f) / 8.0f);
            }
        }
        objects.push_back({{"name", kind.name},
                           {"components", LevelJson::array({{{"type", "SceneryPlacements"},
                                                             {"scenery", kind.scenery},
                                                             {"placements", placements}}})}});
    }
    return {{"name", "Scenery"}, {"children", objects}};
}

}  // namespace sleigh
