/*
 * Turns a scene's sky, fog and sun settings into the values a RenderFrame carries. ApplyTo copies
 * the colours as they are, but corrects the fog range and derives the light direction from the two
 * sun angles.
 */
#include "platform/render/Atmosphere.h"

#include <algorithm>
#include <cmath>

#include "platform/content/TypeBuilder.h"
#include "platform/math/Angles.h"
#include "platform/render/RenderFrame.h"

namespace sleigh {

Vec3 Atmosphere::LightDirection() const {
    // Clamped between horizon and zenith, so the light never travels upwards.
    const float elevation = std::clamp(sunElevation, 0.0f, 90.0f) * kDeg2Rad;
    const float azimuth = sunAzimuth * kDeg2Rad;
    // The sines and cosines already give unit length: elevation 0 and azimuth 90 give about (1, 0,
    // 0), so the light travels towards -x.
    const Vec3 toSun{std::sin(azimuth) * std::cos(elevation), std::sin(elevation),
                     std::cos(azimuth) * std::cos(elevation)};
    return -toSun;
}

void Atmosphere::ApplyTo(RenderFrame& frame) const {
    frame.skyTop = skyTop;
    frame.skyHorizon = skyHorizon;
    frame.groundColor = groundColor;
    frame.mountainColor = mountainColor;
    frame.fogColor = fogColor;
    frame.fogStart = std::max(fogStart, 0.0f);
    // Measured from the clamped start to keep the end beyond it: start 120 with end 100 gives 121.
    frame.fogEnd = std::max(fogEnd, frame.fogStart + 1.0f);
    frame.lightDirection = LightDirection();
    frame.sunColor = sunColor;
    frame.shadeColor = shadeColor;
    frame.litColor = litColor;
}

void Atmosphere::Describe(TypeBuilder& t) {
    t.Field("skyTop", &Atmosphere::skyTop)
        .Field("skyHorizon", &Atmosphere::skyHorizon)
        .Field("groundColor", &Atmosphere::groundColor)
        .Field("mountainColor", &Atmosphere::mountainColor)
        .Field("fogColor", &Atmosphere::fogColor)
        .Field("fogStart", &Atmosphere::fogStart)
        .Field("fogEnd", &Atmosphere::fogEnd)
        .Field("sunElevation", &Atmosphere::sunElevation)
        .Field("sunAzimuth", &Atmosphere::sunAzimuth)
        .Field("sunColor", &Atmosphere::sunColor)
        .Field("shadeColor", &Atmosphere::shadeColor)
        .Field("litColor", &Atmosphere::litColor);
}

}  // namespace sleigh
