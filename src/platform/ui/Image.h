#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/math/Rgba.h"

namespace sleigh {

class TypeBuilder;

/// A picture on the canvas: a sprite name ("" plain rectangle, "round" a disc, "coin", "hand", ...)
/// tinted by a colour, filling its UiRect. A raycast target receives pointer events.
class Image : public Behaviour {
public:
    std::string sprite;
    Rgba color;
    bool raycastTarget = false;

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
