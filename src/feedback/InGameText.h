#pragma once
#include "platform/core/Ref.h"
#include "platform/core/SceneSingleton.h"

namespace sleigh {

class TextLabel;
class TweenPlayer;
class TypeBuilder;

/// The in-game label that shows the landing grades; the dive-and-fly controller fills and plays it.
class InGameText : public SceneSingleton<InGameText> {
public:
    Ref<TweenPlayer> tween;    ///< the label's pop animation
    Ref<TextLabel> niceText;   ///< the grade text

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
