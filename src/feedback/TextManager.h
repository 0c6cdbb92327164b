#pragma once
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/SceneSingleton.h"
#include "platform/math/Vec3.h"

namespace sleigh {

class TextPool;
class TypeBuilder;

/// The front that gameplay code calls to pop a floating text in the world.
class TextManager : public SceneSingleton<TextManager> {
public:
    Ref<TextPool> pool;  ///< where the labels come from

    /// Shows `textString` at the world `position` with font size `size` (world units per line).
    void PlayText(std::string textString, Vec3 position, float size);

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
