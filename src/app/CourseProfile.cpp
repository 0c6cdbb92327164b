#include "app/CourseProfile.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/spline/SplinePath.h"

namespace sleigh {

void CourseProfile::Refresh(Engine& engine) {
    std::vector<SplinePath*> paths;
    engine.FindAll(paths, false);
    _scratch.clear();
    for (SplinePath* p : paths)
        if (p->generateTrack) _scratch.push_back(p->Identity());
    if (_scratch == _sources) return;
    _sources = _scratch;
    _points.clear();
    for (SplinePath* p : paths) {
        if (!p->generateTrack || p->PointCount() < 2) continue;
        const int steps = (p->PointCount() - 1) * 16;
        for (int i = 0; i <= steps; ++i) {
            const Vec3 w = p->EvaluateWorld(static_cast<float>(i) / 16.0f);
            _points.push_back({w.z, w.y});
        }
    }
    std::sort(_points.begin(), _points.end(), [](const Sample& a, const Sample& b) { return a.z < b.z; });
}

float CourseProfile::HeightAt(float z) const {
    if (_points.empty()) return 0.0f;
    if (z <= _points.front().z) return _points.front().y;
    if (z >= _points.back().z) return _points.back().y;
    const auto it = std::lower_bound(_points.begin(), _points.end(), z,
                                     [](const Sample& s, float value) { return s.z < value; });
    const Sample& b = *it;
    const Sample& a = *(it - 1);
    const float span = b.z - a.z;
    return span > 1e-6f ? a.y + (b.y - a.y) * (z - a.z) / span : b.y;
}

float CourseProfile::SlopeAt(float z, float span) const {
    return (HeightAt(z + span * 0.5f) - HeightAt(z - span * 0.5f)) / span;
}

}  // namespace sleigh
