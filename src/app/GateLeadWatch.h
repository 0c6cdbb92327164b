#pragma once
#include <optional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "sim/CourseProfile.h"

namespace sleigh {

class Engine;
class MultiplierObject;
class TextLabel;

/// Watches a level's gates for the run report: for each gate, the game seconds between the frame its
/// label first reads on a phone held upright (a digit at least kReadablePixels tall on a 540x960 screen,
/// through the game camera, on screen and not hidden behind the course) and the frame the ball passes it
/// (reaches its z). The level's figure is the shortest of these over the gates the ball passed; gates
/// placed during play (a boosted take-off's) are not the level's and are left out.
class GateLeadWatch {
public:
    static constexpr float kScreenWidth = 540.0f;
    static constexpr float kScreenHeight = 960.0f;
    static constexpr float kReadablePixels = 12.0f;
    /// A digit's height as a share of the font's line (DejaVu Sans: 0.73 em of a 1.16 em line).
    static constexpr float kDigitShare = 0.63f;

    /// A level starts: forgets the last one, samples the course `ball` rides on, tracks every gate there.
    void StartLevel(Engine& engine, ObjectIdentity ball);
    /// One in-game frame, after it ran, at game time `time`, with the ball at `ball`.
    void Frame(double time, Vec3 ball);
    /// The shortest lead over the gates passed so far; none before the first.
    std::optional<double> ShortestLead() const { return _shortest; }

    /// The camera as the portrait screen shows it.
    static Camera::Projection PortraitProjection(const Camera& camera);
    /// Pixels of a digit of `label` on the portrait screen; 0 when it is behind the camera or off screen.
    static float DigitPixels(const Camera::Projection& view, const TextLabel& label);
    /// Whether the straight line from `eye` to `target` clears the course's track.
    static bool InSight(const CourseProfile& course, Vec3 eye, Vec3 target);

private:
    struct Watched {
        Ref<MultiplierObject> gate;
        float z = 0.0f;
        std::optional<double> readableAt;
    };
    bool Readable(const Camera::Projection& view, const MultiplierObject& gate) const;

    CourseProfile _course;
    std::vector<Watched> _gates;
    std::vector<MultiplierObject*> _found;
    std::optional<double> _shortest;
};

}  // namespace sleigh
