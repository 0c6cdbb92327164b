#include "herd/PlayerSanta.h"

#include <algorithm>
#include <climits>
#include <string>

#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"
#include "herd/DeersCounter.h"
#include "herd/PositionTracking.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/math/MathUtil.h"
#include "platform/tween/TweenPlayer.h"
#include "platform/ui/TextLabel.h"

namespace sleigh {
namespace {

int ClampToSteps(long long steps) { return static_cast<int>(std::clamp<long long>(steps, 0, INT_MAX)); }

constexpr Vec3 kCentreSlot{0.0f, 0.0f, -1.5f};
constexpr Vec3 kLeftSlot{-1.0f, 0.0f, -1.5f};
constexpr Vec3 kRightSlot{1.0f, 0.0f, -1.5f};

}  // namespace

// --- roster -----------------------------------------------------------------------------------

void PlayerSanta::FirstFrame() { StartHerd(); }

RealTimeSequence PlayerSanta::StartHerd() {
    instantiatedList.push_back(mainTransform);
    multiplierQuantity = 1;
    Time::SetTargetFrameRate(60);
    co_await WaitRealSeconds(1.0);
    Add(2);
    ShowQuantity();
}

int PlayerSanta::MultiplySteps(int size, int value) {
    return ClampToSteps(static_cast<long long>(size) * (static_cast<long long>(value) - 1));
}

int PlayerSanta::DivideSteps(int size, int value) {
    // A divisor of 0 counts as a final size of 0.
    const long long finalSize = value == 0 ? 0 : static_cast<long long>(size) / value;
    return ClampToSteps(static_cast<long long>(size) - finalSize);
}

RealTimeSequence PlayerSanta::Add(int value) { return GrowBy(value); }
RealTimeSequence PlayerSanta::Subtract(int value) { return ShrinkBy(value); }
RealTimeSequence PlayerSanta::Multiply(int value) { return GrowBy(MultiplySteps(multiplierQuantity, value)); }
RealTimeSequence PlayerSanta::Divide(int value) { return ShrinkBy(DivideSteps(multiplierQuantity, value)); }

RealTimeSequence PlayerSanta::GrowBy(int steps) {
    for (int i = 0; i < steps; ++i) {
        CreateNew();
        co_await WaitRealSeconds(kStepPauseSeconds);
    }
}

RealTimeSequence PlayerSanta::ShrinkBy(int steps) {
    for (int i = 0; i < steps; ++i) {
        RemoveLast();
        co_await WaitRealSeconds(kStepPauseSeconds);
    }
}

void PlayerSanta::ShowQuantity() { deersCounter->quantityText->SetText(std::to_string(multiplierQuantity)); }

void PlayerSanta::CreateNew() {
    VibrationManager::Instance().SmallVibration();
    ++multiplierQuantity;
    deersCounter->tween->Play();
    ShowQuantity();
    // The deer live in the head's own scene, so they go with it when its level is unloaded.
    Engine& engine = Engine::Current();
    Scene& scene = Owner().GetScene() ? *Owner().GetScene() : engine.ActiveScene();
    SceneObject& clone =
        engine.Content().Instantiate(deer, mainTransform->Position(), Quat::Identity(), scene);
    instantiatedList.push_back(Ref<SceneNode>(clone.Node()));
    SoundManager::Instance().PlayAudioWithPitch("Deer");  // a gate's deer are heard climbing, one by one
}

void PlayerSanta::RemoveLast() {
    if (multiplierQuantity < 2) return;
    // A roster without deer (emptied by DestroyAll) has nothing to remove; never take the sleigh.
    if (instantiatedList.size() < 2)
        throw IndexOutOfRange("the herd of " + Owner().Path() + " has no deer to remove");
    VibrationManager::Instance().SmallVibration();
    --multiplierQuantity;
    deersCounter->tween->Play();
    ShowQuantity();
    const Ref<SceneNode> newest = instantiatedList.back();
    instantiatedList.pop_back();
    Engine::Current().Destroy(newest->Owner());
}

int PlayerSanta::Rows() const {
    const int c = static_cast<int>(instantiatedList.size());
    return (c % 2) + (c - 1) / 2 + 1;
}

void PlayerSanta::DestroyAll() {
    Engine& engine = Engine::Current();
    for (const Ref<SceneNode>& member : instantiatedList)
        if (SceneNode* node = member.Get()) engine.Destroy(node->Owner());
    instantiatedList.clear();
}

// --- formation --------------------------------------------------------------------------------

void PlayerSanta::EveryFrame() {
    MovementDeers();
    // A head that has fallen out of the world restarts the game whether or not its herd could be laid out:
    // a herd longer than the trail (or a trail standing still) must not keep a falling ball falling.
    if (Node().Position().y <= kFallHeight) Engine::Current().LoadScene(0, LoadMode::Single);
}

bool PlayerSanta::MovementDeers() {
    _formationComplete = false;
    if (instantiatedList.empty()) return false;
    SceneNode& head = Node();
    SceneNode& sleigh = instantiatedList[0].Require();
    if (instantiatedList.size() == 1) {
        sleigh.SetParent(&head);
        sleigh.SetLocalPosition(Vec3::Zero());
        sleigh.SetLocalRotation(Quat::Identity());
        _sleighPlace = head.Position();
        _formationComplete = true;
        return true;
    }
    const float t = Clamp01(speed * Time::DeltaTime());
    const int deerCount = static_cast<int>(instantiatedList.size()) - 1;
    const int rows = deerCount / 2 + deerCount % 2;
    // Every lookup of the pass is at a whole number of spacings, 0 to rows, so one walk along the trail
    // finds them all; a lookup without an answer stops the pass where it is first asked for.
    const int answered = positionTracking.Require().FindAlong(distance, rows, _trailPoints);
    for (int j = 1; j <= rows; ++j) {
        const size_t first = 1 + 2 * static_cast<size_t>(j - 1);
        SceneNode& a = instantiatedList[first].Require();
        SceneNode* b = first + 1 < instantiatedList.size() ? &instantiatedList[first + 1].Require() : nullptr;
        if (j < rows) {
            if (!PlaceTrailingRow(a, *b, rows - j, answered, t)) return false;
        } else {
            PlaceFrontRow(head, a, b);
        }
    }
    _formationComplete = PlaceSleigh(sleigh, rows, answered, t);
    return _formationComplete;
}

// The pair keeps one unit left and right of the trail point k spacings back, both facing along the trail
// from the point one spacing further back.
bool PlayerSanta::PlaceTrailingRow(SceneNode& a, SceneNode& b, int k, int answered, float t) {
    a.Detach();
    if (k >= answered) return false;
    const Vec3 place = _trailPoints[static_cast<size_t>(k)];
    a.SetPosition(Lerp(a.Position(), place - a.Right(), t));
    if (k + 1 >= answered) return false;
    const Quat facing = Quat::LookRotation(place - _trailPoints[static_cast<size_t>(k) + 1], Vec3::Up());
    a.SetRotation(facing);
    b.Detach();
    b.SetPosition(Lerp(b.Position(), place + b.Right(), t));
    b.SetRotation(facing);
    return true;
}

// The newest one or two deer ride on the head, placed directly.
void PlayerSanta::PlaceFrontRow(SceneNode& head, SceneNode& a, SceneNode* b) {
    a.SetParent(&head);
    if (!b) {
        a.SetLocalPosition(kCentreSlot);
        a.SetLocalRotation(Quat::Identity());
        return;
    }
    a.SetLocalPosition(kLeftSlot);
    b->SetParent(&head);
    b->SetLocalPosition(kRightSlot);
    a.SetLocalRotation(Quat::Identity());
    b->SetLocalRotation(Quat::Identity());
}

bool PlayerSanta::PlaceSleigh(SceneNode& sleigh, int rows, int answered, float t) {
    sleigh.Detach();
    if (rows >= answered) return false;
    const Vec3 place = _trailPoints[static_cast<size_t>(rows)];
    _sleighPlace = place;
    sleigh.SetPosition(Lerp(sleigh.Position(), place, t));
    sleigh.SetForward(_trailPoints[static_cast<size_t>(rows) - 1] - place);
    return true;
}

// --- content ----------------------------------------------------------------------------------

void PlayerSanta::Describe(TypeBuilder& t) {
    t.Field("multiplierQuantity", &PlayerSanta::multiplierQuantity)
        .Field("positionTracking", &PlayerSanta::positionTracking)
        .Field("mainTransform", &PlayerSanta::mainTransform)
        .Field("deer", &PlayerSanta::deer)
        .Field("deersCounter", &PlayerSanta::deersCounter)
        .Field("instantiatedList", &PlayerSanta::instantiatedList)
        .Field("distance", &PlayerSanta::distance)
        .Field("speed", &PlayerSanta::speed)
        .Operation("Add", &PlayerSanta::Add)
        .Operation("Subtract", &PlayerSanta::Subtract)
        .Operation("Multiply", &PlayerSanta::Multiply)
        .Operation("Divide", &PlayerSanta::Divide)
        .Operation("DestroyAll", &PlayerSanta::DestroyAll)
        .Operation("CreateNew", &PlayerSanta::CreateNew)
        .Operation("RemoveLast", &PlayerSanta::RemoveLast);
}

}  // namespace sleigh
