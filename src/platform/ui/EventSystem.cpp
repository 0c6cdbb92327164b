#include "platform/ui/EventSystem.h"

#include <climits>
#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScale.h"

namespace sleigh {

namespace {

/// Drawing order of canvases: by sort order, then in hierarchy order (a nested one after its parent).
struct CanvasOrder {
    const Canvas* canvas = nullptr;
    int sortOrder = INT_MIN;
    int sequence = -1;
    bool operator>=(const CanvasOrder& o) const {
        return sortOrder != o.sortOrder ? sortOrder > o.sortOrder : sequence >= o.sequence;
    }
};

struct Hit {
    Behaviour* element = nullptr;
    CanvasOrder order;
    int canvasesSeen = 0;
};

/// False when a group on this object hides its subtree from the pointer.
bool GroupsLetPointerThrough(const SceneObject& object) {
    for (const auto& b : object.Behaviours())
        if (const auto* group = ComponentType::As<CanvasGroup>(b.get()); group && group->IsEnabled())
            if (group->alpha <= 0.0f || !group->blocksRaycasts) return false;
    return true;
}

/// The element of this object that receives pointer events: a Button first, else a raycast-target Image.
Behaviour* ReceiverOn(const SceneObject& object) {
    for (const auto& b : object.Behaviours())
        if (auto* button = ComponentType::As<Button>(b.get()); button && button->IsEnabled()) return button;
    for (const auto& b : object.Behaviours())
        if (auto* image = ComponentType::As<Image>(b.get());
            image && image->IsEnabled() && image->raycastTarget)
            return image;
    return nullptr;
}

/// Walks the hierarchy; the element drawn last under the point wins. Node scales apply as they do when
/// drawing, so what is folded away cannot be hit.
void VisitForHit(const SceneObject& object, CanvasOrder canvas, UiScale scale, Vec2 screen, Hit& best) {
    if (!object.ActiveInHierarchy()) return;
    const Canvas* own = object.GetComponent<Canvas>();
    if (own) {
        if (!own->IsEnabled()) return;
        canvas = {own, own->sortOrder, best.canvasesSeen++};
        scale = {};
    }
    if (!GroupsLetPointerThrough(object)) return;
    const UiRect* rect = object.GetComponent<UiRect>();
    // The canvas root is sized to the screen; its own node scale is not the interface's. An unscaled
    // node leaves the map as it is, so its rectangle is only worked out when it may be hit.
    const Vec3 nodeScale = object.Node().LocalScale();
    if (rect && !own && (nodeScale.x != 1.0f || nodeScale.y != 1.0f)) {
        scale = scale.Then(rect->Rect(), *rect, nodeScale);
        if (scale.Flat()) return;
    }
    if (canvas.canvas && canvas >= best.order) {
        Behaviour* receiver = ReceiverOn(object);
        if (receiver && rect && scale.Apply(rect->Rect()).Contains(canvas.canvas->ScreenToCanvas(screen))) {
            best.element = receiver;
            best.order = canvas;
        }
    }
    for (const auto& child : object.Children()) VisitForHit(*child, canvas, scale, screen, best);
}

/// The button that handles a press on `hit`: the nearest enabled one on it or above it.
Button* ButtonHandling(Behaviour* hit) {
    if (!hit) return nullptr;
    for (const SceneObject* o = &hit->Owner(); o; o = o->Parent())
        if (Button* button = o->GetComponent<Button>(); button && button->IsEnabled()) return button;
    return nullptr;
}

bool Clickable(const Button& button) {
    if (!button.interactable || !button.IsActiveAndEnabled()) return false;
    for (const SceneObject* o = &button.Owner(); o; o = o->Parent())
        for (const auto& b : o->Behaviours())
            if (const auto* group = ComponentType::As<CanvasGroup>(b.get()); group && group->IsEnabled())
                if (!group->interactable) return false;
    return true;
}

/// The primary pointer's position: the first touch on a phone, else the mouse (which also follows the
/// primary finger on desktops with a touch screen).
Vec2 PrimaryPointer(const InputSnapshot& input) {
    if (input.isMobile && input.touchCount > 0) return input.touches[0].position;
    return input.mousePosition;
}

}  // namespace

EventSystem* EventSystem::Current() {
    if (!Engine::HasCurrent()) return nullptr;
    const Engine& engine = Engine::Current();
    EventSystem* first = engine.FindFirstActive<EventSystem>();
    if (!first || first->IsEnabled()) return first;
    std::vector<EventSystem*> all;
    engine.FindAll(all, false);
    for (EventSystem* system : all)
        if (system->IsEnabled()) return system;
    return nullptr;
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    const InputSnapshot& input = Engine::Current().input;
    if (pointerId == -1) {
        if (input.isMobile) return false;
        const bool mouseActive = input.mouseLeftHeld || input.pointerDown || input.pointerUp;
        return mouseActive && Raycast(input.mousePosition) != nullptr;
    }
    if (pointerId < 0 || pointerId >= input.touchCount) return false;
    return Raycast(input.touches[static_cast<size_t>(pointerId)].position) != nullptr;
}

Behaviour* EventSystem::Raycast(Vec2 screenPoint) const {
    Hit best;
    for (const auto& scene : Engine::Current().Scenes())
        for (const auto& root : scene->Roots()) VisitForHit(*root, {}, {}, screenPoint, best);
    return best.element;
}

bool EventSystem::IsCurrent() {
    const uint64_t version = Engine::Current().SceneVersion();
    if (version != _currentAt) {
        _current = Current() == this;
        _currentAt = version;
    }
    return _current;
}

void EventSystem::EveryFrame() {
    if (!IsCurrent()) return;
    const InputSnapshot& input = Engine::Current().input;
    const Vec2 pointer = PrimaryPointer(input);
    // Down and up in one frame while not held is a tap; while held it is a release and a new press.
    const bool tap = input.pointerDown && input.pointerUp && !input.pointerHeld;
    if (input.pointerUp && !tap) Release(pointer);
    if (input.pointerDown) Press(pointer);
    if (tap) Release(pointer);
}

void EventSystem::Press(Vec2 screenPoint) {
    _pressed = ButtonHandling(Raycast(screenPoint));
    _pressedId = _pressed ? _pressed->Identity() : ObjectIdentity{};
}

void EventSystem::Release(Vec2 screenPoint) {
    Button* pressed = _pressed && _pressedId.Alive() ? _pressed : nullptr;
    _pressed = nullptr;
    _pressedId = {};
    if (!pressed || pressed != ButtonHandling(Raycast(screenPoint)) || !Clickable(*pressed)) return;
    pressed->Click();
    // After the button's own calls, so a click that switches the sound on is heard.
    InvokeAll(onAnyClick, &Owner());
}

void EventSystem::Describe(TypeBuilder& t) { t.Field("onAnyClick", &EventSystem::onAnyClick); }

}  // namespace sleigh
