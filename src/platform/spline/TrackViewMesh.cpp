/*
 * Builds the drawn track as an open, coloured surface with no underside. Bands lays out one
 * cross-section in the track's right and up axes, and AddBand sweeps each of its bands along the
 * frames from TrackFrames. For the same curve and samples these are the frames the solid uses, so
 * the driving strip lies in the solid's top face. AddLip then closes the two ends with short
 * vertical faces, and GroundAt gives the height of the same profile beyond the banks.
 */
#include "platform/spline/TrackViewMesh.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/spline/TrackMesh.h"

namespace sleigh {
namespace {

/// A point of the cross-section: across (right) and up in the track's frame.
struct ProfilePoint {
    // Both are distances from the curve's point, with negative across to the left.
    float across;
    float up;
};

/// A band between two neighbouring points of the cross-section, seen from above, left to right.
struct Band {
    ProfilePoint left;
    ProfilePoint right;
    Rgba tint;
};

constexpr Rgba kStrip{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Rgba kStripe{0.93f, 0.95f, 1.0f, 1.0f};
constexpr Rgba kLip{0.6f, 0.68f, 0.82f, 1.0f};
// Must match the entries listed in Bands. Fewer entries would still compile and leave bands whose
// two points coincide, and NormalOf divides by the distance between them.
constexpr int kBands = 9;

// Neighbouring bands reuse the same point, so the surface has no gaps across the track. For a
// width of 8 the strip's edges lie at -4 and 4, and the banks and fields continue outwards from
// there. The points run left to right only while the stripe is narrower than the strip and the
// crest lies between the edge and the foot.
std::array<Band, kBands> Bands(float width, const TrackLook& look) {
    const float w = width * 0.5f;
    const float s = look.stripeWidth * 0.5f;
    const ProfilePoint fieldL{-w - look.bankWidth - look.shoulderWidth, -look.shoulderDrop};
    const ProfilePoint footL{-w - look.bankWidth, 0.0f}, crestL{-w - look.bankCrest, look.bankHeight};
    const ProfilePoint edgeL{-w, 0.0f}, stripeL{-s, 0.0f}, stripeR{s, 0.0f}, edgeR{w, 0.0f};
    const ProfilePoint crestR{w + look.bankCrest, look.bankHeight}, footR{w + look.bankWidth, 0.0f};
    const ProfilePoint fieldR{w + look.bankWidth + look.shoulderWidth, -look.shoulderDrop};
    const Rgba bank = look.bankTint, field = look.fieldTint;
    return {{{fieldL, footL, field},
             {footL, crestL, bank},
             {crestL, edgeL, bank},
             {edgeL, stripeL, kStrip},
             {stripeL, stripeR, kStripe},
             {stripeR, edgeR, kStrip},
             {edgeR, crestR, bank},
             {crestR, footR, bank},
             {footR, fieldR, field}}};
}

class ViewBuilder {
public:
    explicit ViewBuilder(size_t vertices) {
        _mesh.positions.reserve(vertices);
        _mesh.normals.reserve(vertices);
        _mesh.colors.reserve(vertices);
        _mesh.dimColors.reserve(vertices);
    }
    // Fills all four arrays together so that one index fits each of them; both colour arrays get
    // the same tint.
    uint32_t Vertex(Vec3 position, Vec3 normal, Rgba tint) {
        _mesh.positions.push_back(position);
        _mesh.normals.push_back(normal);
        _mesh.colors.push_back(tint);
        _mesh.dimColors.push_back(tint);
        return static_cast<uint32_t>(_mesh.positions.size() - 1);
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        _mesh.indices.insert(_mesh.indices.end(), {a, b, c, a, c, d});
    }
    MeshData Take() { return std::move(_mesh); }

private:
    MeshData _mesh;
};

Vec3 At(const TrackFrame& f, ProfilePoint p) { return f.centre + f.right * p.across + f.up * p.up; }

/// The band's normal in the frame: square to it across the track, on its upper side.
Vec3 NormalOf(const TrackFrame& f, const Band& band) {
    const float da = band.right.across - band.left.across, du = band.right.up - band.left.up;
    const float length = std::sqrt(da * da + du * du);
    // A quarter turn of (da, du) gives (-du, da), which points up while da is positive. A band
    // rising 4 over 3 across has length 5 and the normal -0.8 right, 0.6 up.
    return (f.right * (-du / length) + f.up * (da / length)).Normalized();
}

// Every band gets its own vertices, even along an edge it shares, so tint and normal change
// sharply there instead of blending across.
void AddBand(ViewBuilder& mesh, const std::vector<TrackFrame>& frames, const Band& band) {
    uint32_t previousLeft = 0, previousRight = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Vec3 normal = NormalOf(frames[i], band);
        const uint32_t left = mesh.Vertex(At(frames[i], band.left), normal, band.tint);
        const uint32_t right = mesh.Vertex(At(frames[i], band.right), normal, band.tint);
        if (i > 0) mesh.Quad(previousLeft, previousRight, right, left);
        previousLeft = left;
        previousRight = right;
    }
}

/// The face closing one end, from the surface down by the lip's depth; `sign` -1 at the start.
void AddLip(ViewBuilder& mesh, const TrackFrame& f, const std::array<Band, kBands>& bands, float depth,
            float sign) {
    // One flat normal along the track serves the whole lip, whatever the slope of the band above
    // it.
    const Vec3 normal = f.forward * sign;
    // Every point drops by the same depth, so the lower edge repeats the profile's outline.
    const Vec3 down = f.up * -depth;
    for (const Band& band : bands) {
        const Vec3 l = At(f, band.left), r = At(f, band.right);
        const uint32_t bl = mesh.Vertex(l + down, normal, kLip), br = mesh.Vertex(r + down, normal, kLip);
        const uint32_t tr = mesh.Vertex(r, normal, kLip), tl = mesh.Vertex(l, normal, kLip);
        // The start lip faces back along the track and needs the opposite winding from the end
        // lip.
        if (sign < 0.0f) {
            mesh.Quad(bl, br, tr, tl);
        } else {
            mesh.Quad(bl, tl, tr, br);
        }
    }
}

}  // namespace

// Height relative to the curve, the same on both sides. Strip and bank both count as 0, so the
// bank's crest is not included. Past the bank's foot it follows the field's slope, and carries on
// at that slope beyond the field's outer edge. With halfWidth 4, bankWidth 2, shoulderWidth 10 and
// shoulderDrop 3, across 11 is 5 beyond the foot and gives -1.5.
float TrackLook::GroundAt(float halfWidth, float across) const {
    const float beyond = std::abs(across) - halfWidth - bankWidth;
    return beyond <= 0.0f ? 0.0f : -shoulderDrop * beyond / shoulderWidth;
}

MeshData GenerateTrackViewMesh(const SplineCurve& curve, float width, int samplesPerSegment,
                               const TrackLook& look) {
    // Only the width is checked here; TrackFrames throws for a curve or sample count it cannot
    // use.
    if (!(std::isfinite(width) && width > 0.0f))
        throw std::invalid_argument("GenerateTrackViewMesh: width must be a positive number, got " +
                                    std::to_string(width));
    const std::vector<TrackFrame> frames = TrackFrames(curve, samplesPerSegment);
    const std::array<Band, kBands> bands = Bands(width, look);
    // Each band takes 2 vertices per frame, plus 4 at each end for the lips: 25 frames give 450 +
    // 72 = 522.
    ViewBuilder mesh(frames.size() * kBands * 2 + kBands * 8);
    for (const Band& band : bands) AddBand(mesh, frames, band);
    AddLip(mesh, frames.front(), bands, look.lipDepth, -1.0f);
    AddLip(mesh, frames.back(), bands, look.lipDepth, 1.0f);
    return mesh.Take();
}

}  // namespace sleigh
