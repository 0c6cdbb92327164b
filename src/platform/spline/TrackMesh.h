#pragma once
#include <vector>

#include "platform/render/MeshData.h"
#include "platform/spline/SplineCurve.h"

namespace sleigh {

/// Most cross-sections one track mesh may have, keeping its index count well inside uint32_t.
inline constexpr int kMaxTrackSections = 1 << 20;

/// The track's frame at one cross-section (see GenerateTrackMesh): the curve's point and its axes.
struct TrackFrame {
    Vec3 centre;
    Vec3 right;
    Vec3 up;
    Vec3 forward;
};

/// The frames of every cross-section GenerateTrackMesh builds, first to last (same checks and throws).
std::vector<TrackFrame> TrackFrames(const SplineCurve& curve, int samplesPerSegment);

/// Builds a closed box-section solid along the curve: a flat strip `width` wide centred on the curve
/// (the top, what the ball slides on), side walls and a bottom `thickness` below it, and end caps.
///
/// Frame at each sample: forward = the curve's tangent; up = the curve's normal where set, else world up,
/// made orthogonal to forward; right = up x forward (Vec3::Cross), so a track running along +z with +y up
/// has its right edge at +x.
///
/// Winding: counter-clockwise seen from outside, in the engine's left-handed frame (x right, y up,
/// z forward). For a triangle (a, b, c) the outward face normal is therefore (c - a).Cross(b - a)
/// with Vec3::Cross's usual component formula; (b - a).Cross(c - a) points into the solid. Consumers that
/// take the right-handed reading (Bullet derives triangle normals as (b - a) x (c - a)) see the faces
/// inward and should treat the mesh as double-sided or reverse each triangle.
///
/// Layout: the top surface comes first, as 2 vertices per sample (left, right) shared by the triangles
/// on both sides of them, so the first TrackTopIndexCount() indices form a crack-free strip; then the bottom,
/// the right wall, the left wall and the two end caps, each with its own vertices and flat normals.
/// Positions are shared exactly (bit for bit) between faces, so the solid welds to a closed mesh.
///
/// samplesPerSegment >= 1 sections per curve segment. Throws std::invalid_argument for a curve with
/// fewer than 2 points, a width or thickness that is not a positive finite number, or samplesPerSegment
/// below 1 or giving more than kMaxTrackSections sections.
MeshData GenerateTrackMesh(const SplineCurve& curve, float width, float thickness, int samplesPerSegment);

/// Number of leading indices of GenerateTrackMesh's result that form the top surface.
int TrackTopIndexCount(const SplineCurve& curve, int samplesPerSegment);

}  // namespace sleigh
