#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"

namespace sleigh {

class TypeBuilder;
struct RenderFrame;

/// The light and air of a scene: the sky's gradient, the far mountains, the fog, and a sun with the
/// shade and light it gives the snow. The renderer takes the last enabled one on an active object in the
/// loaded scenes (a level's own wins over the main scene's); without any, the frame keeps its defaults.
class Atmosphere : public Behaviour {
public:
    Rgba skyTop{0.373f, 0.608f, 0.910f, 1.0f};      ///< zenith (#5F9BE8)
    Rgba skyHorizon{0.918f, 0.949f, 0.984f, 1.0f};  ///< haze at the horizon (#EAF2FB)
    Rgba groundColor{0.50f, 0.62f, 0.80f, 1.0f};    ///< the valley far below the course
    Rgba mountainColor{0.40f, 0.50f, 0.70f, 1.0f};  ///< the nearest range; farther ones fade to haze
    Rgba fogColor{0.918f, 0.949f, 0.984f, 1.0f};    ///< what the far course fades into
    float fogStart = 120.0f;                        ///< world units from the camera, fog begins
    float fogEnd = 520.0f;                          ///< world units, fog is complete
    float sunElevation = 38.0f;                     ///< degrees above the horizon, 0..90
    /// Degrees about the vertical from the course's forward (+z) towards its right (+x): 90 lights the
    /// track from the right side, 180 from straight behind.
    float sunAzimuth = 130.0f;
    Rgba sunColor{1.0f, 0.97f, 0.92f, 1.0f};
    Rgba shadeColor{0.616f, 0.722f, 0.871f, 1.0f};  ///< light on faces turned from the sun (#9DB8DE)
    Rgba litColor{0.969f, 0.980f, 1.0f, 1.0f};      ///< light on faces turned to it (#F7FAFF)

    /// Direction the sunlight travels (unit length), from elevation and azimuth.
    Vec3 LightDirection() const;
    /// Writes the sky, fog and light fields of a frame.
    void ApplyTo(RenderFrame& frame) const;

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
