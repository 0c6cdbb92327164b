#pragma once
#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"

namespace sleigh {

/// One instanced quad as the GPU reads it: corner (u, v) in 0..1 lands at origin + u * axisX + v * axisY.
/// The mode picks what the quad shader paints inside it: a flat fill, an atlas glyph, or one of the
/// procedural pictures of the interface's sprites (drawn from signed distances, tinted by the colour).
struct QuadInstance {
    enum Mode : int {
        kSolid = 0,
        kDisc = 1,
        kGlyph = 2,
        kRounded = 3,  ///< rounded rectangle with a soft top-to-bottom shade and a darker rim
        kCoin = 4,
        kGear = 5,
        kVibrationOn = 6,
        kVibrationOff = 7,
        kWatchAd = 8,
        kHand = 9,
        kLoading = 10,
        kSoundOn = 11,
        kSoundOff = 12,
        kSoftShadow = 13,  ///< a dark disc fading to nothing at its rim
    };

    /// The modes only the shader's picture program paints: the coin and the icons.
    static constexpr bool IsPicture(float mode) {
        return mode >= static_cast<float>(kCoin) && mode <= static_cast<float>(kSoundOff);
    }

    Vec3 origin;
    Vec3 axisX;
    Vec3 axisY;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< texture coordinates at corners (0, 0) and (1, 1)
    Rgba color;
    float mode = kSolid;
};

static_assert(sizeof(QuadInstance) == 18 * sizeof(float), "QuadInstance must stay tightly packed");

}  // namespace sleigh
