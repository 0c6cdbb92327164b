/*
 * Measures how long before the ball reaches a gate its label could first be read. StartLevel lists
 * the gates and samples the course; Frame then stamps each gate with the first time its label
 * passes the size, screen and line-of-sight tests, and drops it once the ball reaches its z,
 * folding the lead into the shortest so far.
 */
#include "app/GateLeadWatch.h"

#include <algorithm>
#include <cmath>

#include "course/MultiplierObject.h"
#include "platform/core/Engine.h"
#include "platform/ui/TextLabel.h"

namespace sleigh {
namespace {}  // namespace

void GateLeadWatch::StartLevel(Engine& engine, ObjectIdentity ball) {
    _gates.clear();
    _shortest.reset();
    _course.Refresh(engine, ball);
    _found.clear();
    engine.FindAll(_found, false);
    for (MultiplierObject* gate : _found)
        _gates.push_back({Ref<MultiplierObject>(gate), gate->Node().Position().z, {}});
}

void GateLeadWatch::Frame(double time, Vec3 ball) {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const Camera::Projection view = PortraitProjection(*camera);
    for (auto it = _gates.begin(); it != _gates.end();) {
        // Tested before readability, so a gate not yet stamped when the ball reaches it gets 0.
        // Readable at 10.0 s and passed at 12.5 s gives 2.5.
        if (ball.z >= it->z) {
            // Passed: a label never read gives no lead at all.
            const double lead = it->readableAt ? time - *it->readableAt : 0.0;
            _shortest = _shortest ? std::min(*_shortest, lead) : lead;
            it = _gates.erase(it);
            continue;
        }
        const MultiplierObject* gate = it->gate.Get();
        // The first readable time stands, even if the label is hidden again later.
        if (!it->readableAt && gate && Readable(view, *gate)) it->readableAt = time;
        ++it;
    }
}

bool GateLeadWatch::Readable(const Camera::Projection& view, const MultiplierObject& gate) const {
    const TextLabel* label = gate.label.Get();
    if (!label || label->text.empty() || !label->Owner().ActiveInHierarchy()) return false;
    if (DigitPixels(view, *label) < kReadablePixels) return false;
    return InSight(_course, view.position, label->Node().Position());
}

Camera::Projection GateLeadWatch::PortraitProjection(const Camera& camera) {
    Camera::Projection view = camera.CurrentProjection();
    view.aspect = kScreenWidth / kScreenHeight;
    return view;
}

float GateLeadWatch::DigitPixels(const Camera::Projection& view, const TextLabel& label) {
    const SceneNode& node = label.Node();
    const Vec3 centre = node.Position();
    const Vec3 up = label.faceCamera ? view.up : node.WorldMatrix().TransformVector(Vec3::Up());
    // With a unit up vector, a fontSize of 2 gives 2 * 0.63 * 0.5 = 0.63 to each side of the
    // centre.
    const Vec3 halfDigit = up * (label.fontSize * kDigitShare * 0.5f);
    const Vec3 top = view.WorldToViewportPoint(centre + halfDigit);
    const Vec3 bottom = view.WorldToViewportPoint(centre - halfDigit);
    const Vec3 middle = view.WorldToViewportPoint(centre);
    if (top.z <= 0.0f || bottom.z <= 0.0f) return 0.0f;
    if (middle.x < 0.0f || middle.x > 1.0f || middle.y < 0.0f || middle.y > 1.0f) return 0.0f;
    // Viewport y runs from 0 to 1 over the screen, so 12 pixels are 0.0125 of its height.
    return std::abs(top.y - bottom.y) * kScreenHeight;
}

bool GateLeadWatch::InSight(const CourseProfile& course, Vec3 eye, Vec3 target) {
    return course.InSight(eye, target);
}

}  // namespace sleigh
