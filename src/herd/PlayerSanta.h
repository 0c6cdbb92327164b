#pragma once
#include <optional>
#include <vector>

#include "platform/content/ObjectTemplate.h"
#include "platform/core/CallbackList.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSingleton.h"
#include "platform/core/Sequence.h"
#include "platform/math/Vec3.h"

namespace sleigh {

class DeersCounter;
class PositionTracking;
class SceneNode;
class TypeBuilder;

/// The herd holder on the player object (the head): the roster of the sleigh and its deer, the four
/// arithmetic operations that grow and shrink it one animal at a time, and the formation that lays the
/// herd out along the head's trail every frame.
class PlayerSanta : public SceneSingleton<PlayerSanta> {
public:
    /// Real seconds between two single steps of a herd operation.
    static constexpr double kStepPauseSeconds = 0.01;
    /// A head at or below this world height restarts the game.
    static constexpr float kFallHeight = -1500.0f;

    /// The herd size: roster entries, the sleigh counted.
    int multiplierQuantity = 1;
    /// The trail recorder the formation follows.
    Ref<PositionTracking> positionTracking;
    /// The sleigh; roster entry 0.
    Ref<SceneNode> mainTransform;
    /// Cloned for every new deer.
    ObjectTemplate deer;
    Ref<DeersCounter> deersCounter;
    /// The roster: the sleigh, then the deer, oldest first.
    std::vector<Ref<SceneNode>> instantiatedList;
    /// Told of every gate the head passes, with its label, once the gate has started its change.
    CallbackList<const std::string&> onGatePassed;
    /// Row spacing along the trail, world units.
    float distance = 5.0f;
    /// Follow rate of the gliding rows, per second.
    float speed = 5.0f;

    void FirstFrame() override;
    void EveryFrame() override;

    /// Adds `value` deer, one per step.
    RealTimeSequence Add(int value);
    /// Removes up to `value` deer, one per step.
    RealTimeSequence Subtract(int value);
    /// Adds herd size x (value - 1) deer, one per step.
    RealTimeSequence Multiply(int value);
    /// Removes herd size - herd size / value deer, one per step.
    RealTimeSequence Divide(int value);

    /// The row value the follow camera reads, from the roster size.
    int Rows() const;
    /// Destroys every roster object, the sleigh included, and empties the roster.
    void DestroyAll();

    /// Whether the last formation pass placed every member of the herd.
    bool FormationComplete() const { return _formationComplete; }
    /// Where the last complete pass laid the sleigh out (it glides there); empty before the first one.
    std::optional<Vec3> SleighPlace() const { return _sleighPlace; }

    /// Step counts fixed at the call, computed in 64 bits and clamped to int (no step below 1).
    static int MultiplySteps(int size, int value);
    static int DivideSteps(int size, int value);

    static void Describe(TypeBuilder& t);

private:
    RealTimeSequence StartHerd();
    RealTimeSequence GrowBy(int steps);
    RealTimeSequence ShrinkBy(int steps);
    void CreateNew();
    void RemoveLast();
    void ShowQuantity();

    /// One formation pass; false when a trail lookup had no answer (the rest of the pass is not done).
    bool MovementDeers();
    bool PlaceTrailingRow(SceneNode& a, SceneNode& b, int k, int answered, float t);
    void PlaceFrontRow(SceneNode& head, SceneNode& a, SceneNode* b);
    bool PlaceSleigh(SceneNode& sleigh, int rows, int answered, float t);

    /// The trail points 0, 1, ... rows spacings behind the newest one, found by the current pass.
    std::vector<Vec3> _trailPoints;
    bool _formationComplete = false;
    std::optional<Vec3> _sleighPlace;
};

}  // namespace sleigh
