#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace sleigh {

class TextLabel;
class TweenPlayer;
class TypeBuilder;

/// One pooled world-space label with a pop animation; it always faces the main camera's way.
class TextTemplate : public Behaviour {
public:
    Ref<TextLabel> text;     ///< the label's text
    Ref<TweenPlayer> tween;  ///< the pop animation; the label is free while it is not playing

    /// Places the label at `worldPosition`, shows `label` at font size `size` and starts the pop.
    void Setup(std::string label, Vec3 worldPosition, float size);
    /// True when the pop animation is not playing.
    bool IsAvailable() const;
    /// Turns the label to face along the main camera's forward axis.
    void EveryFrame() override;

    static void Describe(TypeBuilder& t);

private:
    void FaceCamera();
};

}  // namespace sleigh
