#pragma once
#include "platform/render/Animator.h"

namespace sleigh {

class TypeRegistry;
template <class E>
struct EnumNames;

/// Content names of the animator's parameter types.
template <>
struct EnumNames<Animator::ParameterType> {
    static constexpr const char* const names[] = {"Float", "Int", "Bool", "Trigger"};
    static constexpr int count = 4;
};

/// Registers the rendering components and SplinePath with content.
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace sleigh
