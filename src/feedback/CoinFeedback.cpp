/*
 * Pays out coins through a pool of flying images. A request has its start point converted to
 * canvas units if needed, then StartBurst splits the amount among idle images and StartFeedback
 * flies each one to the counter, credits its share and refreshes the widget. An image's active
 * flag is its only busy mark: FirstFrame creates the pool inactive, a flight switches its image
 * on, and landing switches it off again. Until FirstFrame has built the pool, a request finds no
 * image and is credited at once.
 */
#include "feedback/CoinFeedback.h"

#include <algorithm>

#include "feedback/CoinManager.h"
#include "feedback/CoinWidget.h"
#include "feedback/SoundManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Time.h"
#include "platform/math/MathUtil.h"
#include "platform/math/RandomService.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiRect.h"

namespace sleigh {

namespace {

constexpr double kPassPauseSeconds = 0.001;

// Pivots are fractions of the rectangle: x = -50, width 100 and pivot 0.5 give 0.
Vec2 PivotIn(const CanvasRect& area, Vec2 pivot) {
    return {area.x + area.width * pivot.x, area.y + area.height * pivot.y};
}

Vec2 PivotPoint(const UiRect& rect) { return PivotIn(rect.Rect(), rect.pivot); }

// The parent's rectangle is worked out once, for both pivots.
Vec2 LocalPivotPoint(const UiRect& rect) {
    const UiRect* parent = rect.ParentRect();
    if (!parent) return PivotIn(rect.RectIn({}), rect.pivot);
    const CanvasRect parentArea = parent->Rect();
    // Subtracting the parent's pivot point makes the result relative to the parent, the same frame
    // SetUiLocalPosition writes in.
    return PivotIn(rect.RectIn(parentArea), rect.pivot) - PivotIn(parentArea, parent->pivot);
}

/// Moves an element's rectangle so that its local pivot point, now at `pivot`, lands on `position`.
void MovePivot(UiRect& rect, Vec3 position, Vec2 pivot) {
    // The pivot point moves one for one with the anchored position.
    rect.anchoredPosition = rect.anchoredPosition + (Vec2{position.x, position.y} - pivot);
}

}  // namespace

Vec3 CoinFeedback::UiLocalPosition(const SceneNode& node) {
    const UiRect* rect = node.Owner().GetComponent<UiRect>();
    if (!rect) return node.LocalPosition();
    const Vec2 p = LocalPivotPoint(*rect);
    return {p.x, p.y, node.LocalPosition().z};
}

Vec3 CoinFeedback::FlightPositionOf(const SceneNode& uiNode) const {
    const UiRect* rect = uiNode.Owner().GetComponent<UiRect>();
    const SceneNode* frame = entryTemplate->Parent();
    const UiRect* frameRect = frame ? frame->Owner().GetComponent<UiRect>() : nullptr;
    // Without a rectangle on both sides there is no common canvas frame to subtract in, so the
    // node's own local position is used.
    if (!rect || !frameRect) return uiNode.LocalPosition();
    const Vec2 p = PivotPoint(*rect) - PivotPoint(*frameRect);
    return {p.x, p.y, 0.0f};
}

void CoinFeedback::SetUiLocalPosition(SceneNode& node, Vec3 position) {
    // The node and its rectangle are both written, since UiLocalPosition reads x and y from the
    // rectangle but z from the node.
    node.SetLocalPosition(position);
    if (UiRect* rect = node.Owner().GetComponent<UiRect>())
        MovePivot(*rect, position, LocalPivotPoint(*rect));
}

void CoinFeedback::StepToward(SceneNode& node, Vec3 target, float t) {
    UiRect* rect = node.Owner().GetComponent<UiRect>();
    if (!rect) {
        node.SetLocalPosition(Lerp(node.LocalPosition(), target, t));
        return;
    }
    // Where it is and where it goes from are the same point: the rectangles are worked out once.
    const Vec2 pivot = LocalPivotPoint(*rect);
    // The blend starts from the current place, not from the start of the flight, so repeated calls
    // close in on the target: with t = 0.5 and a target at 100, x goes 0, 50, 75.
    const Vec3 position = Lerp(Vec3{pivot.x, pivot.y, node.LocalPosition().z}, target, t);
    node.SetLocalPosition(position);
    MovePivot(*rect, position, pivot);
}

void CoinFeedback::FirstFrame() {
    SceneNode& source = *entryTemplate;
    ContentLibrary& content = Engine::Current().Content();
    // A negative quantity is raised to zero here, because the cast to size_t would otherwise ask
    // for an enormous block; the loop then makes no clones.
    entries.reserve(static_cast<size_t>(std::max(quantity, 0)));
    for (int i = 0; i < quantity; ++i) {
        SceneObject& clone = content.Clone(source.Owner(), source.Parent());
        entries.emplace_back(clone.Node());
        clone.SetActive(false);
    }
    // Hidden after the cloning and not added to entries, so the template itself never flies.
    source.Owner().SetActive(false);
}

void CoinFeedback::EarnCoinFromPosition(int count, Vec3 position, bool isWorldPosition) {
    if (isWorldPosition) position = ConvertWorldPositionToUIPosition(position);
    GetCoinFromPosition(count, position);
}

void CoinFeedback::GetCoinFromPosition(int count, Vec3 position) { StartBurst(count, position); }

RealTimeSequence CoinFeedback::StartBurst(int count, Vec3 position) {
    // A zero or negative amount neither credits nor takes coins.
    if (count <= 0) co_return;
    // Every coin asked for is credited: the free images share the amount between them (the first ones one
    // more when it does not divide), and with none free the coins are credited at once.
    const int flying = std::min(count, PoolSize() - BusyCount());
    if (flying <= 0) {
        CoinManager::Instance().EarnCoins(count);
        coinWidget->UpdateWidget();
        co_return;
    }
    for (int i = 0; i < flying; ++i) {
        // Integer division plus one for the first count % flying images: 7 coins on 3 images give
        // 3, 2 and 2, which add up to 7 again.
        const int share = count / flying + (i < count % flying ? 1 : 0);
        // StartFeedback activates its image before its first wait, so the next pass finds a
        // different idle one. All images leave together; the longer flight times space out the
        // landings, 0.5, 0.55 and 0.6 seconds for a totalTime of 0.5.
        StartFeedback(Ref<SceneNode>(FirstIdleEntry()), position, UiLocalPosition(*finalLocation),
                      totalTime + kStaggerSeconds * static_cast<float>(i), share);
    }
    co_return;
}

Vec3 CoinFeedback::ConvertWorldPositionToUIPosition(Vec3 worldPosition) const {
    const Vec2 size = canvas->Size();
    const Camera* camera = Camera::Main();
    if (!camera) throw NullReference("no main camera to place a world point on the canvas");
    const Vec3 viewport = camera->WorldToViewportPoint(worldPosition);
    // Viewport fractions become offsets from the canvas centre: on a canvas 1000 wide, 0.75 gives
    // 750 - 500 = 250, and 0.5 gives 0.
    return {viewport.x * size.x - size.x * 0.5f, viewport.y * size.y - size.y * 0.5f, 0.0f};
}

RealTimeSequence CoinFeedback::StartFeedback(Ref<SceneNode> entryTransform, Vec3 position, Vec3 finalPosition,
                                             float flightTime, int coins) {
    entryTransform->Owner().SetActive(true);
    SetUiLocalPosition(*entryTransform, position);
    float t = 0.0f;
    const Vec3 r = Engine::Current().Random().InsideUnitSphere();
    const float radius = static_cast<float>(width);
    // The random point lies within a unit sphere, so the scatter stays within width units of the
    // start; its z is dropped to keep the flight flat.
    const Vec3 scatter{position.x + r.x * radius, position.y + r.y * radius, 0.0f};
    while (t < 1.0f) {
        if (curve.Count() == 0) throw NullReference(LogName() + " has no flight curve");
        // The target itself slides from the scatter point to the counter while StepToward chases
        // it with t, which bends the path outwards before it turns in.
        const Vec3 target = Lerp(scatter, finalPosition, curve.Evaluate(t));
        StepToward(*entryTransform, target, t);
        // Progress is the share of flightTime that has passed: 0.02 seconds of a 0.5 second flight
        // add 0.04.
        t += Time::DeltaTime() / flightTime;
        co_await WaitRealSeconds(kPassPauseSeconds);
    }
    // The balance changes before the widget is refreshed, so the refresh comes when this share is
    // already counted.
    CoinManager::Instance().EarnCoins(coins);
    coinWidget->UpdateWidget();
    SoundManager::Instance().PlayAudioWithPitch("Coin");  // a burst is heard climbing as it lands
    // Released last: EarnCoins calls listeners, and a burst started by one of them must not pick
    // this image while it is still landing.
    entryTransform->Owner().SetActive(false);
}

// Searches in creation order, so the earliest idle image is reused first; null when none is idle.
SceneNode* CoinFeedback::FirstIdleEntry() const {
    for (const Ref<SceneNode>& entry : entries) {
        SceneNode* node = entry.Get();
        if (node && !node->Owner().ActiveSelf()) return node;
    }
    return nullptr;
}

Ref<SceneNode> CoinFeedback::Entry(int index) const {
    // The range test comes before the cast, which would turn a negative index into a huge one.
    return index >= 0 && index < PoolSize() ? entries[static_cast<size_t>(index)] : Ref<SceneNode>();
}

int CoinFeedback::BusyCount() const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const Ref<SceneNode>& e) {
        return e.Get() && e.Get()->Owner().ActiveSelf();
    }));
}

void CoinFeedback::Describe(TypeBuilder& t) {
    t.Field("canvas", &CoinFeedback::canvas)
        .Field("entryTemplate", &CoinFeedback::entryTemplate)
        .Field("quantity", &CoinFeedback::quantity, 0, kMaxQuantity)
        .Field("coinWidget", &CoinFeedback::coinWidget)
        .Field("finalLocation", &CoinFeedback::finalLocation)
        .Field("totalTime", &CoinFeedback::totalTime)
        .Field("curve", &CoinFeedback::curve)
        .Field("width", &CoinFeedback::width)
        .Operation("EarnCoinFromPosition", &CoinFeedback::EarnCoinFromPosition);
}

}  // namespace sleigh
