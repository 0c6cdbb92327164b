#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/math/Rgba.h"

namespace sleigh {

class TypeBuilder;

/// A text element. With a UiRect on its object it is drawn on the canvas (font size in canvas units);
/// otherwise it stands in the world on its node's x/y plane, facing along the node's forward axis
/// (font size in world units per line). A world label that faces the camera stands upright in the view
/// at its node's position instead, whatever the node's rotation and scale, so it always reads the right way
/// round.
class TextLabel : public Behaviour {
public:
    std::string text;
    float fontSize = 36.0f;
    Rgba color;
    int alignment = 0;        ///< 0 centre, -1 left, 1 right
    bool faceCamera = false;  ///< world labels only: drawn facing the camera, unscaled

    void SetText(std::string value) { text = std::move(value); }
    const std::string& Text() const { return text; }
    bool IsWorldSpace() const;

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
