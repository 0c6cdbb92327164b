/*
 * Turns each segment's relative steps into a curve, chains the curves end to end and samples the
 * track profile from them.
 */
#include "levelgen/CourseLayout.h"

namespace sleigh {

void CourseLayout::LayOut(std::vector<Segment> row) {
    segments = std::move(row);
    jumps.clear();
    gates.clear();
    Vec3 origin;
    std::vector<CourseProfile::PlacedCurve> curves;
    for (Segment& seg : segments) {
        seg.curve = SplineCurve(SplineCurve::Mode::CatmullRom);
        Vec3 p;
        for (size_t i = 0; i < seg.steps.size(); ++i) {
            p = p + Vec3{0.0f, seg.steps[i][1], seg.steps[i][0]};
            SplinePoint point;
            point.position = p;
            seg.curve.SetPoint(static_cast<int>(i), point);
        }
        seg.origin = origin;
        // Steps (10, -2) and (10, 3) end at local y 1, z 20, so the next origin moves by that
        // much.
        origin = origin + seg.curve.Point(seg.curve.Count() - 1).position;
        // Holds a pointer into segments, so that vector must not reallocate before sampling.
        curves.push_back({&seg.curve, seg.origin});
    }
    profile.SampleCurves(curves, flight.friction);
}

}  // namespace sleigh
