#pragma once
#include <cstdint>
#include <vector>

#include "platform/content/AuthoredCall.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Vec2.h"

namespace sleigh {

class Button;
class TypeBuilder;

/// Routes the pointer to the user interface. Pointer -1 is the mouse's left button, pointer 0 the first
/// touch. An element receives pointer events when it is a Button or a raycast-target Image, on an active
/// object, and every enclosing CanvasGroup has alpha above 0 and blocks raycasts.
class EventSystem : public Behaviour {
public:
    /// Authored calls run after every click of a button (the click sound).
    std::vector<AuthoredCall> onAnyClick;

    /// The live event system, or null when the scene has none.
    static EventSystem* Current();

    /// Whether the pointer is over an element that receives pointer events.
    bool IsPointerOverUI(int pointerId) const;
    /// The topmost element under a screen point (null when none): the last drawn wins.
    Behaviour* Raycast(Vec2 screenPoint) const;

    /// Clicks a button pressed and released over it (pointer down and up in this or later frames), then
    /// runs `onAnyClick`.
    void EveryFrame() override;

    static void Describe(TypeBuilder& t);

private:
    /// Whether this is the live event system; asked again only after the scenes change (which one is live
    /// depends on nothing else).
    bool IsCurrent();
    void Press(Vec2 screenPoint);
    void Release(Vec2 screenPoint);

    Button* _pressed = nullptr;
    ObjectIdentity _pressedId;
    uint64_t _currentAt = ~uint64_t{0};  ///< the scene version `_current` was found at
    bool _current = false;
};

}  // namespace sleigh
