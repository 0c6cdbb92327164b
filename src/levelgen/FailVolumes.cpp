#include "levelgen/FailVolumes.h"

#include <algorithm>
#include <string>

namespace sleigh {
namespace {

constexpr float kFailBelowCourse = 80.0f;
constexpr float kFailBeyondEnds = 2000.0f;  ///< metres the course's volume reaches past both ends, together
constexpr float kFailBelowRim = 0.05f;      ///< a gap's volume's top below a ball resting on its far rim

LevelJson FailVolume(const std::string& name, float y, float z, float length, float height = 20.0f) {
    return {
        {"template", "templates/volume_fail.json"},
        {"name", name},
        {"position", Position(0.0f, y, z)},
        {"components",
         LevelJson::array(
             {{{"type", "BoxCollider"},
               {"size", LevelJson::array({600.0f, Round3(height), Round3(length)})},
               {"center", LevelJson::array({0, 0, 0})}},
              {{"type", "TriggerEvents"},
               {"tag", "Player"},
               {"onTriggerEntered",
                LevelJson::array({{{"target", "$other"}, {"component", "Player"}, {"call", "Die"}}})}}})}};
}

}  // namespace

LevelJson FailVolumes(const CourseProfile& profile, float ballRadius, float length) {
    LevelJson volumes = LevelJson::array();
    float lowest = 1e9f;
    for (float z = profile.StartZ(); z <= profile.EndZ(); z += 1.0f)
        lowest = std::min(lowest, profile.HeightAt(z));
    // Under the whole course and well beyond both ends, so no ball falls past it.
    volumes.push_back(
        FailVolume("FailVolume", lowest - kFailBelowCourse, length * 0.5f, length + kFailBeyondEnds));
    // Over each gap, up to just below the far rim: a ball that will not make the far side is out as soon
    // as it sinks below the rim, and one pressed against the rim's face cannot hang there.
    int n = 0;
    for (const CourseProfile::Gap& gap : profile.Gaps()) {
        const float rim = std::min(profile.HeightAt(gap.from), profile.HeightAt(gap.to));
        const float top = rim - ballRadius - kFailBelowRim;
        const float bottom = lowest - kFailBelowCourse;
        volumes.push_back(FailVolume("GapFailVolume" + std::to_string(++n), (top + bottom) * 0.5f,
                                     (gap.from + gap.to) * 0.5f, gap.to - gap.from + 1.0f, top - bottom));
    }
    return volumes;
}

}  // namespace sleigh
