#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneSingleton.h"
#include "platform/core/Sequence.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vec3.h"

namespace sleigh {

class CoinWidget;
class SceneNode;
class TypeBuilder;
class UiRect;

/// Flying coins: a fixed pool of coin images, made once, that burst out around a start point and fly
/// one after another into the coin counter. A burst credits every coin it was asked for: each arriving
/// image credits its share, one coin when there are images enough.
///
/// Positions are local to the coin images' parent. For an element with a UiRect the local position is
/// its pivot point relative to the parent rectangle's pivot point (canvas units); moving an image moves
/// its UiRect too, so the flight is drawn.
class CoinFeedback : public SceneSingleton<CoinFeedback> {
public:
    static constexpr float kStaggerSeconds = 0.05f;  ///< extra flight time per coin index

    Ref<UiRect> canvas;            ///< its size turns world positions into canvas positions
    Ref<SceneNode> entryTemplate;  ///< the template coin image; clones are made under its parent
    /// Most coin images content may ask for; all of them are made at start.
    static constexpr int kMaxQuantity = 1000;

    int quantity = 0;              ///< coin images in the pool
    Ref<CoinWidget> coinWidget;    ///< refreshed when a coin arrives
    Ref<SceneNode> finalLocation;  ///< where the coins fly to (its local position at the burst's start)
    float totalTime = 0.5f;        ///< seconds of scaled time: flight of the first coin of a burst
    AnimationCurve curve;          ///< progress 0..1 to the blend from the scatter point to the target
    int width = 300;               ///< scatter radius, canvas units

    /// Builds the pool.
    void FirstFrame() override;
    /// Awards `quantity` coins flying from `position` (canvas-local, or a world point when asked).
    void EarnCoinFromPosition(int quantity, Vec3 position, bool isWorldPosition);
    /// Starts a burst from a canvas-local point: up to one image per coin, as many as are free, sharing
    /// the amount (credited at once when none is free); returns once every image of it has started. An
    /// error in the burst (a missing target) is logged and ends it; it does not reach the caller.
    void GetCoinFromPosition(int quantity, Vec3 position);
    /// The canvas point (from the canvas centre, z = 0) of a world position seen by the main camera.
    Vec3 ConvertWorldPositionToUIPosition(Vec3 worldPosition) const;

    int PoolSize() const { return static_cast<int>(entries.size()); }
    /// Pooled image i (empty when the pool has fewer).
    Ref<SceneNode> Entry(int index) const;
    /// Images currently in flight.
    int BusyCount() const;

    /// Where the pivot of a UI element lies in the frame of the coin images, so a burst starts on it.
    Vec3 FlightPositionOf(const SceneNode& uiNode) const;
    /// The local position used for flights (see the class note).
    static Vec3 UiLocalPosition(const SceneNode& node);
    static void SetUiLocalPosition(SceneNode& node, Vec3 position);
    /// Sets the local position `t` of the way from where the element is to `target`.
    static void StepToward(SceneNode& node, Vec3 target, float t);

    static void Describe(TypeBuilder& t);

private:
    /// The burst: a sequence that runs in full within the call, so that its errors stay in it.
    RealTimeSequence StartBurst(int quantity, Vec3 position);
    /// One image's flight, crediting `coins` when it arrives; the image then returns to the pool.
    RealTimeSequence StartFeedback(Ref<SceneNode> entryTransform, Vec3 position, Vec3 finalPosition,
                                   float flightTime, int coins);
    SceneNode* FirstIdleEntry() const;

    std::vector<Ref<SceneNode>> entries;  ///< the pool, in creation order
};

}  // namespace sleigh
