#pragma once
#include <array>
#include <span>
#include <vector>

#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"
#include "platform/spline/SplinePoint.h"

namespace sleigh {

/// A curve through a list of SplinePoints in local space, addressed by u in [0, Count() - 1]: the integer
/// part is the segment (from point i to point i + 1), the fraction the position inside it. u outside the
/// range is clamped. Every segment is a cubic; the mode picks its shape:
/// - Linear: straight lines between the points.
/// - CatmullRom: uniform Catmull-Rom through every point; the end points are extended by reflection, so the
///   first and last segments leave and arrive along their chord.
/// - Hermite: the points' handles shape each segment. Segment i is the cubic Bezier with control points
///   P[i], P[i] + tangent[i], P[i+1] + tangent2[i+1], P[i+1]: `tangent` is the out-handle and `tangent2`
///   the in-handle, both offsets from their point. A smooth point has tangent2 == -tangent. The derivative
///   leaving point i is 3 * tangent[i] and arriving at point i+1 is -3 * tangent2[i+1].
class SplineCurve {
public:
    enum class Mode { Linear, CatmullRom, Hermite };

    /// Largest number of points, so a stray index cannot make SetPoint allocate without bound.
    static constexpr int kMaxPoints = 1 << 16;

    explicit SplineCurve(Mode mode = Mode::CatmullRom) : _mode(mode) {}

    Mode GetMode() const { return _mode; }

    /// Sets point i. An index at or beyond Count() grows the list to i + 1 points; points added in between
    /// become copies of p, so a grown curve never jumps to the origin. A negative index is ignored. The
    /// list never shrinks. Throws std::invalid_argument for an index at or beyond kMaxPoints.
    void SetPoint(int index, const SplinePoint& p);
    /// Point i; throws std::out_of_range when there is no such point.
    const SplinePoint& Point(int index) const;
    std::span<const SplinePoint> Points() const { return _points; }
    int Count() const { return static_cast<int>(_points.size()); }

    /// Position at u (local units); the zero vector for an empty curve.
    Vec3 Evaluate(float u) const;
    /// Derivative of the position with respect to u (local units per segment); zero with fewer than 2
    /// points. At a point joining two segments it is the derivative leaving that point.
    Vec3 Tangent(float u) const;
    /// The points' normals blended linearly across each segment (not normalised); zero where unset.
    Vec3 Normal(float u) const;
    /// The points' sizes blended linearly across each segment; 0 for an empty curve.
    float Size(float u) const;
    /// The points' colours blended linearly across each segment; white for an empty curve.
    Rgba Color(float u) const;

    /// Replaces `out` with samplesPerSegment positions per segment plus the last point, evenly spaced in
    /// u; samplesPerSegment below 1 counts as 1. One point gives one sample, none gives none.
    void Sample(int samplesPerSegment, std::vector<Vec3>& out) const;
    /// Arc length of the whole curve (local units), by Gauss-Legendre quadrature of |Tangent|.
    float Length() const;

private:
    struct Location {
        int segment = 0;
        float fraction = 0.0f;
    };
    using Controls = std::array<Vec3, 4>;

    Location Locate(float u) const;
    Controls SegmentControls(int segment) const;
    Vec3 CatmullRomVelocity(int index) const;
    float SegmentLength(int segment) const;

    std::vector<SplinePoint> _points;
    Mode _mode;
};

}  // namespace sleigh
