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
    Rgba skyTop{0.30f, 0.53f, 0.88f, 1.0f};
    Rgba skyHorizon{0.82f, 0.89f, 0.97f, 1.0f};
    Rgba groundColor{0.44f, 0.56f, 0.76f, 1.0f};  ///< the valley far below the horizon
    Rgba fogColor{0.82f, 0.89f, 0.97f, 1.0f};
    float fogStart = 90.0f;
    float fogEnd = 560.0f;
    Vec3 lightDirection{-0.3f, -0.85f, 0.5f};  ///< direction the light travels

    std::vector<MeshInstance> meshes;  ///< sorted by mesh id by the extractor
    std::vector<ParticleDraw> particles;
    std::vector<WorldTextDraw> worldTexts;
    std::vector<UiImageDraw> uiImages;
    std::vector<UiTextDraw> uiTexts;
    std::vector<UiDraw> uiOrder;

    void Clear() {
        meshes.clear();
        particles.clear();
        worldTexts.clear();
        uiImages.clear();
        uiTexts.clear();
        uiOrder.clear();
    }
};

}  // namespace sleigh
