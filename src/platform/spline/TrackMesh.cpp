/*
 * Turns a spline into a closed solid by sampling it into frames, widening each frame into a box
 * cross-section and joining neighbouring sections with quads. TrackFrames walks the curve from
 * start to end because each frame can borrow its heading or up from the one before. BuildSections
 * then places four corners per frame, and AddStrip and AddCap emit the long faces and the ends
 * through one MeshBuilder. SectionCount is the shared source of the section count, so frames,
 * sections and TrackTopIndexCount agree for equal arguments.
 */
#include "platform/spline/TrackMesh.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace sleigh {
namespace {

// Compared with squared lengths, so the cut-off length is 0.001. For two unit vectors Orthogonal
// therefore treats an angle under about 0.001 radians as parallel.
constexpr float kDegenerate = 1e-6f;

/// One cross-section of the track: its frame and the four corners of the box section.
struct Section {
    Vec3 right;
    Vec3 up;
    Vec3 forward;
    Vec3 topLeft;
    Vec3 topRight;
    Vec3 bottomLeft;
    Vec3 bottomRight;
};

void RequirePositive(float value, const char* name) {
    // The finite test is needed for infinity, which would pass the comparison; NaN fails both.
    if (!(std::isfinite(value) && value > 0.0f)) {
        throw std::invalid_argument(std::string("GenerateTrackMesh: ") + name +
                                    " must be a positive number, got " + std::to_string(value));
    }
}

int SectionCount(const SplineCurve& curve, int samplesPerSegment) {
    if (curve.Count() < 2) {
        throw std::invalid_argument("GenerateTrackMesh: the curve needs at least 2 points, it has " +
                                    std::to_string(curve.Count()));
    }
    // Neighbouring segments share the section at their common point, hence one extra at the end: 4
    // points at 8 samples give 3 * 8 + 1 = 25. The smallest accepted input, 2 points at 1 sample,
    // gives 2 sections, so front and back are always different sections.
    const long sections = static_cast<long>(curve.Count() - 1) * samplesPerSegment + 1;
    if (samplesPerSegment < 1 || sections > kMaxTrackSections) {
        throw std::invalid_argument(
            "GenerateTrackMesh: samplesPerSegment " + std::to_string(samplesPerSegment) +
            " must be at least 1 and give at most " + std::to_string(kMaxTrackSections) + " sections");
    }
    return static_cast<int>(sections);
}

/// `v` without its component along unit `axis`, normalised; zero when v is (nearly) parallel to the axis.
Vec3 Orthogonal(Vec3 v, Vec3 axis) {
    // Subtracting the projection is only right for a unit axis; the callers pass the normalised
    // heading.
    const Vec3 rest = v - axis * v.Dot(axis);
    return rest.SqrLength() > kDegenerate ? rest.Normalized() : Vec3::Zero();
}

// Uses the curve's tangent, or the previous section's heading where the tangent normalises to
// zero. At the first section there is no previous heading, so world forward stands in.
Vec3 ForwardAt(const SplineCurve& curve, float u, Vec3 previous) {
    const Vec3 f = curve.Tangent(u).Normalized();
    if (f.SqrLength() > 0.0f) return f;
    return previous.SqrLength() > 0.0f ? previous : Vec3::Forward();  // a stalled curve keeps its heading
}

// Takes the first candidate that still has a part square to the heading. On a straight drop,
// forward (0, -1, 0) cancels a wanted up of (0, 1, 0), so the previous section's up is tried next.
// At the first section that is zero and gets skipped, which leaves (0, 0, 1).
Vec3 UpAt(const SplineCurve& curve, float u, Vec3 forward, Vec3 previous) {
    const Vec3 normal = curve.Normal(u);
    const Vec3 wanted = normal.SqrLength() > kDegenerate ? normal : Vec3::Up();
    // Fallbacks for an up parallel to the track (a vertical drop): keep the last up, else any other axis.
    for (Vec3 candidate : {wanted, previous, Vec3::Forward(), Vec3::Right()}) {
        const Vec3 up = Orthogonal(candidate, forward);
        if (up.SqrLength() > 0.0f) return up;
    }
    // A unit heading cannot be parallel to both Forward and Right, so the loop finds an up before
    // this for any finite heading.
    return Vec3::Up();
}

std::vector<Section> BuildSections(const SplineCurve& curve, float width, float thickness, int count,
                                   int samplesPerSegment) {
    // The count must equal the number of frames, since the loop indexes both arrays with it. It
    // does when it comes from SectionCount with the same curve and samples.
    std::vector<Section> sections(static_cast<size_t>(count));
    const std::vector<TrackFrame> frames = TrackFrames(curve, samplesPerSegment);
    for (int i = 0; i < count; ++i) {
        const TrackFrame& f = frames[static_cast<size_t>(i)];
        Section& s = sections[static_cast<size_t>(i)];
        s.forward = f.forward;
        s.up = f.up;
        s.right = f.right;
        const Vec3 halfWidth = s.right * (0.5f * width);
        const Vec3 depth = s.up * thickness;
        // The curve runs along the middle of the top face and the thickness goes down from there.
        // Each corner is computed once and read by every face that touches it, which keeps the
        // shared positions identical.
        s.topLeft = f.centre - halfWidth;
        s.topRight = f.centre + halfWidth;
        s.bottomLeft = s.topLeft - depth;
        s.bottomRight = s.topRight - depth;
    }
    return sections;
}

class MeshBuilder {
public:
    MeshBuilder(size_t vertexCount, size_t indexCount) {
        _mesh.positions.reserve(vertexCount);
        _mesh.normals.reserve(vertexCount);
        _mesh.indices.reserve(indexCount);
    }

    uint32_t Vertex(Vec3 position, Vec3 normal) {
        _mesh.positions.push_back(position);
        _mesh.normals.push_back(normal);
        // The index of the vertex just added; Quad takes these.
        return static_cast<uint32_t>(_mesh.positions.size() - 1);
    }

    /// Quad a, b, c, d counter-clockwise seen from outside, as two triangles.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        _mesh.indices.insert(_mesh.indices.end(), {a, b, c, a, c, d});
    }

    // Moves the mesh out, so this must be the last call on the builder.
    MeshData Take() { return std::move(_mesh); }

private:
    MeshData _mesh;
};

/// A long face of the box section: corners a and b of every section, taken in the order that makes
/// (a[i], b[i], b[i+1], a[i+1]) counter-clockwise seen from outside, and its normal along sign * axis.
struct StripFace {
    // Pointers to members let one AddStrip build all four faces, picking two corners and an axis
    // from each section.
    Vec3 Section::*a;
    Vec3 Section::*b;
    Vec3 Section::*axis;
    float sign;
};

// Walking the outline top-left, top-right, bottom-right, bottom-left gives each face's corner order.
constexpr StripFace kTop{&Section::topLeft, &Section::topRight, &Section::up, 1.0f};
constexpr StripFace kRightWall{&Section::topRight, &Section::bottomRight, &Section::right, 1.0f};
constexpr StripFace kBottom{&Section::bottomRight, &Section::bottomLeft, &Section::up, -1.0f};
constexpr StripFace kLeftWall{&Section::bottomLeft, &Section::topLeft, &Section::right, -1.0f};

void AddStrip(MeshBuilder& mesh, const std::vector<Section>& sections, const StripFace& face) {
    uint32_t previousA = 0;
    uint32_t previousB = 0;
    for (size_t i = 0; i < sections.size(); ++i) {
        const Section& s = sections[i];
        // Each section uses its own axis, so the shading follows the bends along the track while
        // the edges between faces stay sharp.
        const Vec3 normal = s.*face.axis * face.sign;
        const uint32_t a = mesh.Vertex(s.*face.a, normal);
        const uint32_t b = mesh.Vertex(s.*face.b, normal);
        // The first section only lays down its two vertices; each later one closes a quad with the
        // pair before it.
        if (i > 0) mesh.Quad(previousA, previousB, b, a);
        previousA = a;
        previousB = b;
    }
}

void AddCap(MeshBuilder& mesh, const Section& s, float sign) {
    const Vec3 normal = s.forward * sign;
    const uint32_t bl = mesh.Vertex(s.bottomLeft, normal);
    const uint32_t br = mesh.Vertex(s.bottomRight, normal);
    const uint32_t tr = mesh.Vertex(s.topRight, normal);
    const uint32_t tl = mesh.Vertex(s.topLeft, normal);
    // The two ends face opposite ways, so the same four corners are wound in opposite orders.
    if (sign < 0.0f) {
        mesh.Quad(bl, br, tr, tl);  // the start cap faces back along the track
    } else {
        mesh.Quad(bl, tl, tr, br);
    }
}

}  // namespace

std::vector<TrackFrame> TrackFrames(const SplineCurve& curve, int samplesPerSegment) {
    const int count = SectionCount(curve, samplesPerSegment);
    std::vector<TrackFrame> frames(static_cast<size_t>(count));
    // Carried from one section to the next; ForwardAt and UpAt read a zero vector as having no
    // previous section.
    Vec3 forward;
    Vec3 up;
    for (int i = 0; i < count; ++i) {
        // The clamp counts the final section as the end of the last segment. With 4 points and 8
        // samples, i = 24 gives min(3, 2) = 2 and u = 2 + 8 / 8 = 3, the last point.
        const int segment = std::min(i / samplesPerSegment, curve.Count() - 2);
        const float u = static_cast<float>(segment) + static_cast<float>(i - segment * samplesPerSegment) /
                                                          static_cast<float>(samplesPerSegment);
        forward = ForwardAt(curve, u, forward);
        up = UpAt(curve, u, forward, up);
        TrackFrame& f = frames[static_cast<size_t>(i)];
        f.centre = curve.Evaluate(u);
        f.forward = forward;
        f.up = up;
        // Already unit length, as up and forward are unit vectors at right angles.
        f.right = up.Cross(forward);
    }
    return frames;
}

MeshData GenerateTrackMesh(const SplineCurve& curve, float width, float thickness, int samplesPerSegment) {
    RequirePositive(width, "width");
    RequirePositive(thickness, "thickness");
    const int count = SectionCount(curve, samplesPerSegment);
    const std::vector<Section> sections = BuildSections(curve, width, thickness, count, samplesPerSegment);

    // Four faces take 2 vertices per section and 6 indices per gap, and the caps add 8 and 12. For
    // 25 sections that is 208 vertices and 588 indices.
    MeshBuilder mesh(static_cast<size_t>(count) * 8 + 8, static_cast<size_t>(count - 1) * 24 + 12);
    // The top has to stay first, because TrackTopIndexCount describes the leading indices.
    for (const StripFace& face : {kTop, kBottom, kRightWall, kLeftWall}) AddStrip(mesh, sections, face);
    AddCap(mesh, sections.front(), -1.0f);
    AddCap(mesh, sections.back(), 1.0f);
    return mesh.Take();
}

int TrackTopIndexCount(const SplineCurve& curve, int samplesPerSegment) {
    // One quad, 6 indices, per gap between sections: 25 sections give 144.
    return (SectionCount(curve, samplesPerSegment) - 1) * 6;
}

}  // namespace sleigh
