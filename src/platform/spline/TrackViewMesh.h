#pragma once
#include "platform/render/MeshData.h"
#include "platform/spline/SplineCurve.h"

namespace sleigh {

/// How a track looks beside the strip the ball slides on, in world units across and up the track's frame.
struct TrackLook {
    float bankWidth = 1.4f;  ///< from the track's edge to the outer foot of its low snow wall
    float bankHeight = 0.8f;
    float bankCrest = 0.5f;                    ///< from the track's edge to the wall's crest
    float stripeWidth = 1.2f;                  ///< the faint stripe down the middle
    float shoulderWidth = 36.0f;               ///< the snow field beside the wall, sloping away
    float shoulderDrop = 7.0f;                 ///< how far the field falls over its width
    float lipDepth = 3.0f;                     ///< the face shown where the track ends (a gap's edge)
    Rgba bankTint{0.84f, 0.88f, 0.96f, 1.0f};  ///< the walls' colour against the strip's 1
    Rgba fieldTint{0.95f, 0.97f, 1.0f, 1.0f};  ///< the snow fields' beyond them

    /// Height of the ground `across` world units from the track's centre line (either side), relative
    /// to the track's top; the field beyond the wall, where scenery stands, only.
    float GroundAt(float halfWidth, float across) const;
};

/// The track as it is drawn: the strip of GenerateTrackMesh's top with a faint stripe down its middle,
/// low walls of darker snow along both edges and snow fields sloping away beyond them, and a darker lip
/// closing each end. Normals follow the curve smoothly along the track, so a slope's angle shows as a
/// change of shade; across it they change only where the shape does (the walls, the fields, the ends).
/// Vertex colours tell the bands apart (1 on the strip). The collider keeps GenerateTrackMesh's solid.
/// Throws as GenerateTrackMesh does.
MeshData GenerateTrackViewMesh(const SplineCurve& curve, float width, int samplesPerSegment,
                               const TrackLook& look = {});

}  // namespace sleigh
