/*
 * Evaluates a curve by turning the segment at hand into four cubic Bezier control points, whatever
 * the mode. Locate splits the parameter into a segment and a fraction; Evaluate and Tangent feed
 * them to the Bezier formulas, while Normal, Size and Color skip the cubic and blend the two end
 * points. Nothing is cached, so a changed point takes effect at the next query. The private
 * helpers need at least two points, which their callers check first.
 */
#include "platform/spline/SplineCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/math/MathUtil.h"

namespace sleigh {
namespace {

// Five-point Gauss-Legendre nodes and weights on [-1, 1].
constexpr std::array<float, 5> kGaussNodes = {0.0f, -0.5384693f, 0.5384693f, -0.9061798f, 0.9061798f};
// Paired with the nodes by index; they sum to 2, the width of [-1, 1].
constexpr std::array<float, 5> kGaussWeights = {0.5688889f, 0.4786287f, 0.4786287f, 0.2369269f, 0.2369269f};
// Sub-intervals per segment, so sharp bends of a cubic are still integrated closely.
constexpr int kLengthSlices = 4;

Vec3 BezierPoint(const std::array<Vec3, 4>& c, float t) {
    const float s = 1.0f - t;
    return c[0] * (s * s * s) + c[1] * (3.0f * s * s * t) + c[2] * (3.0f * s * t * t) + c[3] * (t * t * t);
}

Vec3 BezierDerivative(const std::array<Vec3, 4>& c, float t) {
    const float s = 1.0f - t;
    return (c[1] - c[0]) * (3.0f * s * s) + (c[2] - c[1]) * (6.0f * s * t) + (c[3] - c[2]) * (3.0f * t * t);
}

}  // namespace

void SplineCurve::SetPoint(int index, const SplinePoint& p) {
    if (index < 0) return;
    if (index >= kMaxPoints) {
        throw std::invalid_argument("SplineCurve: point index " + std::to_string(index) +
                                    " is beyond the limit of " + std::to_string(kMaxPoints) + " points");
    }
    const auto i = static_cast<size_t>(index);
    // With 2 points and index 4, the list grows to 5 and points 2 to 4 all become p.
    if (i >= _points.size()) _points.resize(i + 1, p);
    _points[i] = p;
}

const SplinePoint& SplineCurve::Point(int index) const {
    if (index < 0 || index >= Count()) {
        throw std::out_of_range("SplineCurve: no point " + std::to_string(index) + " in a curve of " +
                                std::to_string(Count()));
    }
    return _points[static_cast<size_t>(index)];
}

SplineCurve::Location SplineCurve::Locate(float u) const {
    const float last = static_cast<float>(Count() - 1);
    // NaN is caught first because clamp would pass it through, and casting it to int is undefined.
    const float clamped = std::isnan(u) ? 0.0f : std::clamp(u, 0.0f, last);
    // The end of the curve belongs to the last segment, not to one past it: with 4 points, u = 3
    // gives segment 2 and fraction 1.
    const int segment = std::min(static_cast<int>(clamped), Count() - 2);
    return {segment, clamped - static_cast<float>(segment)};
}

// Half the step from the previous point to the next. At index 0 with points at x = 0 and x = 6,
// the reflected neighbour is at -6, so the velocity is 6, the chord itself.
Vec3 SplineCurve::CatmullRomVelocity(int index) const {
    const int n = Count();
    const Vec3 here = _points[index].position;
    // Reflected neighbours past the ends keep the end segments on their chords.
    const Vec3 prev = index > 0 ? _points[index - 1].position : here * 2.0f - _points[index + 1].position;
    const Vec3 next = index < n - 1 ? _points[index + 1].position : here * 2.0f - _points[index - 1].position;
    return (next - prev) * 0.5f;
}

SplineCurve::Controls SplineCurve::SegmentControls(int segment) const {
    const SplinePoint& a = _points[segment];
    const SplinePoint& b = _points[segment + 1];
    switch (_mode) {
        case Mode::Hermite:
            return {a.position, a.position + a.tangent, b.position + b.tangent2, b.position};
        // A cubic Bezier leaves its first point at 3 * (c1 - c0), so a third of the velocity gives
        // the wanted derivative. Neighbouring segments use the same velocity at their shared
        // point, which keeps the joint smooth.
        case Mode::CatmullRom:
            return {a.position, a.position + CatmullRomVelocity(segment) / 3.0f,
                    b.position - CatmullRomVelocity(segment + 1) / 3.0f, b.position};
        case Mode::Linear:
            break;
    }
    // Controls at the thirds make the derivative constant: from x = 0 to x = 9 they are 0, 3, 6,
    // 9, and the position is 9t.
    const Vec3 third = (b.position - a.position) / 3.0f;
    return {a.position, a.position + third, b.position - third, b.position};
}

Vec3 SplineCurve::Evaluate(float u) const {
    // Must come before Locate, which would return segment -1 for a single point.
    if (Count() < 2) return _points.empty() ? Vec3::Zero() : _points[0].position;
    const Location at = Locate(u);
    return BezierPoint(SegmentControls(at.segment), at.fraction);
}

Vec3 SplineCurve::Tangent(float u) const {
    if (Count() < 2) return Vec3::Zero();
    const Location at = Locate(u);
    return BezierDerivative(SegmentControls(at.segment), at.fraction);
}

Vec3 SplineCurve::Normal(float u) const {
    if (Count() < 2) return _points.empty() ? Vec3::Zero() : _points[0].normal;
    const Location at = Locate(u);
    return Lerp(_points[at.segment].normal, _points[at.segment + 1].normal, at.fraction);
}

float SplineCurve::Size(float u) const {
    if (Count() < 2) return _points.empty() ? 0.0f : _points[0].size;
    const Location at = Locate(u);
    return Lerp(_points[at.segment].size, _points[at.segment + 1].size, at.fraction);
}

Rgba SplineCurve::Color(float u) const {
    if (Count() < 2) return _points.empty() ? Rgba::White() : _points[0].color;
    const Location at = Locate(u);
    return Lerp(_points[at.segment].color, _points[at.segment + 1].color, at.fraction);
}

void SplineCurve::Sample(int samplesPerSegment, std::vector<Vec3>& out) const {
    out.clear();
    if (_points.empty()) return;
    const int perSegment = std::max(samplesPerSegment, 1);
    // 3 points at 4 samples per segment make 2 * 4 + 1 = 9 positions; a single point makes 1.
    out.reserve(static_cast<size_t>((Count() - 1) * perSegment + 1));
    for (int segment = 0; segment + 1 < Count(); ++segment) {
        const Controls c = SegmentControls(segment);
        for (int k = 0; k < perSegment; ++k) {
            out.push_back(BezierPoint(c, static_cast<float>(k) / static_cast<float>(perSegment)));
        }
    }
    // Each segment stops short of its end, which is the next one's first sample, so joints are not
    // doubled and only the final point is left to add.
    out.push_back(_points.back().position);
}

float SplineCurve::SegmentLength(int segment) const {
    const Controls c = SegmentControls(segment);
    constexpr float kHalfSlice = 0.5f / kLengthSlices;
    float length = 0.0f;
    for (int slice = 0; slice < kLengthSlices; ++slice) {
        const float mid = (static_cast<float>(slice) + 0.5f) / kLengthSlices;
        for (size_t i = 0; i < kGaussNodes.size(); ++i) {
            length += kGaussWeights[i] * BezierDerivative(c, mid + kGaussNodes[i] * kHalfSlice).Length();
        }
    }
    // Scales the sum from [-1, 1] to the slice width. A straight segment of length 9 has speed 9
    // throughout: 4 slices * 2 * 9 = 72, times 0.125 gives 9.
    return length * kHalfSlice;
}

float SplineCurve::Length() const {
    float length = 0.0f;
    for (int segment = 0; segment + 1 < Count(); ++segment) length += SegmentLength(segment);
    return length;
}

}  // namespace sleigh
