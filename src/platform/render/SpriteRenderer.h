#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"

namespace sleigh {

class TypeBuilder;

/// A flat coloured picture in the world (a gate's panel): a quad of `size` world units on the node's
/// x/y plane, facing along its forward axis. On/off is the behaviour's enabled flag.
class SpriteRenderer : public Behaviour {
public:
    std::string sprite;
    Rgba color;
    Vec2 size{1.0f, 1.0f};

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
