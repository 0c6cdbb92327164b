#pragma once
#include "platform/core/Ref.h"
#include "platform/core/SceneSingleton.h"
#include "platform/math/Vec3.h"

namespace sleigh {

class SceneNode;
class TextLabel;
class TweenPlayer;
class TypeBuilder;

/// The herd's counter: a label that floats above its target and pulses on every change of the herd.
class DeersCounter : public SceneSingleton<DeersCounter> {
public:
    /// The node the counter floats above.
    Ref<SceneNode> target;
    /// World-space offset from the target.
    Vec3 offset;
    /// Shows the herd size.
    Ref<TextLabel> quantityText;
    /// The pulse played on every change of the herd size.
    Ref<TweenPlayer> tween;

    void EveryFrame() override;

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
