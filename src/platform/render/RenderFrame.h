#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Mat4.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace sleigh {

/// Index of a mesh in the MeshLibrary; stable for the run.
using MeshId = uint32_t;

/// One lit mesh instance. Instances that share a mesh are drawn in one instanced call.
struct MeshInstance {
    MeshId mesh = 0;
    Mat4 model;
    Rgba color;     ///< "_BaseColor" of the renderer's material
    Rgba dimColor;  ///< "_ColorDim": the shade used on faces turned away from the light
};

/// A camera-facing coloured point (a particle).
struct ParticleDraw {
    Vec3 position;
    float size = 0.2f;
    Rgba color;
};

/// A soft dark blob on the ground under an object: centre on the surface, the surface's normal, radius in
/// world units and opacity 0..1 (fading with the object's height above the ground).
struct ShadowDraw {
    Vec3 position;
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float radius = 1.0f;
    float opacity = 0.5f;
};

/// Text placed in the world: the label's plane is the node's x/y plane, facing along its forward axis.
struct WorldTextDraw {
    std::string text;
    Mat4 model;
    float fontSize = 1.0f;  ///< world units per line
    Rgba color;
};

/// A rectangle of the UI canvas, in window pixels with the origin at the bottom-left.
struct UiRectPx {
    float x = 0, y = 0, width = 0, height = 0;
};

struct UiImageDraw {
    UiRectPx rect;
    Rgba color;
    std::string sprite;  ///< sprite name; empty draws a plain rectangle ("round" a disc, "coin" a coin, ...)
};

struct UiTextDraw {
    std::string text;
    UiRectPx rect;
    float fontSizePx = 32.0f;
    Rgba color;
    int align = 0;  ///< 0 centre, -1 left, 1 right
};

/// UI draws, in painter's order: every element of the canvas in hierarchy order.
struct UiDraw {
    enum class Kind : uint8_t { Image, Text } kind = Kind::Image;
    uint32_t index = 0;  ///< into images or texts
};

struct CameraView {
    Vec3 position;
    Quat rotation;              ///< forward +z
    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
};

/// Everything one frame draws, extracted from the scene by the engine.
struct RenderFrame {
    CameraView camera;
    // Sky, fog and light: an Atmosphere in the scene sets them; these are the look without one.
    Rgba skyTop{0.373f, 0.608f, 0.910f, 1.0f};
    Rgba skyHorizon{0.918f, 0.949f, 0.984f, 1.0f};
    Rgba groundColor{0.50f, 0.62f, 0.80f, 1.0f};    ///< the valley far below the horizon
    Rgba mountainColor{0.40f, 0.50f, 0.70f, 1.0f};  ///< the nearest range of far mountains
    Rgba fogColor{0.918f, 0.949f, 0.984f, 1.0f};
    float fogStart = 120.0f;
    float fogEnd = 520.0f;
    Vec3 lightDirection{-0.6037f, -0.6157f, 0.5065f};  ///< direction the light travels (unit)
    Rgba sunColor{1.0f, 0.97f, 0.92f, 1.0f};
    Rgba shadeColor{0.616f, 0.722f, 0.871f, 1.0f};  ///< light on faces turned from the sun
    Rgba litColor{0.969f, 0.980f, 1.0f, 1.0f};      ///< light on faces turned to it

    std::vector<ShadowDraw> shadows;
    std::vector<MeshInstance> meshes;  ///< sorted by mesh id by the extractor
    std::vector<ParticleDraw> particles;
    std::vector<WorldTextDraw> worldTexts;
    std::vector<UiImageDraw> uiImages;
    std::vector<UiTextDraw> uiTexts;
    std::vector<UiDraw> uiOrder;

    void Clear() {
        meshes.clear();
        particles.clear();
        shadows.clear();
        worldTexts.clear();
        uiImages.clear();
        uiTexts.clear();
        uiOrder.clear();
    }
};

}  // namespace sleigh
