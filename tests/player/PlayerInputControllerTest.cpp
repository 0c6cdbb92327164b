#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameRig.h"
#include "StraightTrack.h"
#include "core/FlowHarness.h"
#include "core/GameManager.h"
#include "core/PlaytimeController.h"
#include "course/MultiplierObject.h"
#include "feedback/InGameText.h"
#include "platform/math/Angles.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenPlayer.h"
#include "platform/ui/TextLabel.h"
#include "player/Player.h"
#include "player/PlayerController.h"
#include "player/PlayerInputController.h"
#include "ui/InGameScreen.h"
#include "ui/MenuScreen.h"

namespace sleigh {
namespace {

using testing::AddAuthored;

Collision ContactWithNormal(Vec3 normal) {
    Collision c;
    c.pointCount = 1;
    c.points[0].normal = normal;
    return c;
}

/// A ground normal tilted `degrees` away from world up (about the x axis).
Vec3 TiltedNormal(float degrees) {
    const float r = degrees * kDeg2Rad;
    return {0.0f, std::cos(r), std::sin(r)};
}

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    testing::ExpectNear(actual, expected, tolerance);
}

// The ball has no collider here: its rigidbody keeps the velocity the test sets, and the tests drive the
// controller's hooks directly where a physics scene is not needed.
class PlayerInputControllerTest : public testing::GameTest {
protected:
    void SetUp() override {
        menu = &engine.CreateObject("Menu").AddComponent<MenuScreen>();
        inGame = &engine.CreateObject("InGame").AddComponent<InGameScreen>();
        menu->SetEnabled(false);  // only their callback lists take part
        inGame->SetEnabled(false);
        MakeInGameText();
        MakeGateTemplate();
        MakeBall();
        engine.RunFrame(kFrame);
    }

    void MakeInGameText() {
        SceneObject& o = engine.CreateObject("NiceText");
        niceText = &o.AddComponent<TextLabel>();
        tween = &o.AddComponent<TweenPlayer>();
        tween->tweens.push_back(Tween{});
        InGameText& text = o.AddComponent<InGameText>();
        text.tween = tween;
        text.niceText = niceText;
    }

    void MakeGateTemplate() {
        gateTemplate = &engine.CreateObject("GateTemplate");
        gateTemplate->SetActive(false);
        gateTemplate->Node().SetRotation(Quat::Euler(0.0f, 90.0f, 0.0f));
        MultiplierObject& gate = AddAuthored<MultiplierObject>(*gateTemplate, "MultiplierObject");
        gate.label = &AddAuthored<TextLabel>(*gateTemplate, "TextLabel");
        gate.sprite = &AddAuthored<SpriteRenderer>(*gateTemplate, "SpriteRenderer");
    }

    ParticleEffect* Effect(SceneObject& parent, const char* name) {
        return &engine.CreateObject(name, &parent.Node()).AddComponent<ParticleEffect>();
    }

    void MakeBall() {
        ball = &engine.CreateObject("Ball");
        body = &ball->AddComponent<Rigidbody>();
        body->freezeRotation = true;
        dust = Effect(*ball, "Dust");
        trail = Effect(*ball, "Trail");
        explosion = Effect(*ball, "Explosion");
        ctrl = &ball->AddComponent<PlayerInputController>();
        ctrl->dustParticle = dust;
        ctrl->perfectTrail = trail;
        ctrl->perfectExplosion = explosion;
        ctrl->multiplierTemplate.live = Ref<SceneObject>(gateTemplate);
    }

    /// Airborne for `seconds` with no contact, the ball upright, after a take-off from the ground.
    void Airborne(float seconds) {
        if (ctrl->collCount == 0) ctrl->CollisionBegan(ContactWithNormal(Vec3::Up()));
        while (ctrl->collCount > 0) ctrl->CollisionEnded(Collision{});
        ctrl->isFlying = true;
        ctrl->endedCollider = true;
        ctrl->collCount = 0;
        ctrl->airTime = seconds;
        ball->Node().SetRotation(Quat::Identity());
    }

    /// The id of the last sound played ("" for none) and the pitch it sounds at.
    std::string LastSound() const { return audio.Plays().empty() ? "" : audio.Plays().back().audioId; }
    float LastPitch() const {
        if (audio.Plays().empty()) return 0.0f;
        float pitch = audio.Plays().back().pitch;
        for (const auto& change : audio.PitchChanges())
            if (change.voice == audio.Plays().back().voice) pitch = change.pitch;
        return pitch;
    }

    std::vector<MultiplierObject*> PlacedGates() {
        std::vector<MultiplierObject*> all;
        engine.FindAll(all, true);
        std::erase_if(all, [&](MultiplierObject* m) { return &m->Owner() == gateTemplate; });
        return all;
    }

    MenuScreen* menu = nullptr;
    InGameScreen* inGame = nullptr;
    TextLabel* niceText = nullptr;
    TweenPlayer* tween = nullptr;
    SceneObject* gateTemplate = nullptr;
    SceneObject* ball = nullptr;
    Rigidbody* body = nullptr;
    ParticleEffect* dust = nullptr;
    ParticleEffect* trail = nullptr;
    ParticleEffect* explosion = nullptr;
    PlayerInputController* ctrl = nullptr;
};

TEST_F(PlayerInputControllerTest, FirstFrameTakesOffFrozenAndTheScreensFreezeAndRelease) {
    EXPECT_TRUE(ctrl->isFlying);
    EXPECT_TRUE(ctrl->endedCollider);
    EXPECT_EQ(haptics.Count(HapticKind::LightImpact), 1);
    EXPECT_FLOAT_EQ(ctrl->IncrmSpeed(), 0.015f);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(audio.PlayCount("Jump"), 0) << "the take-off of the ball held on the menu is not heard";

    inGame->onShow.Call();
    EXPECT_FALSE(body->IsKinematic());
    menu->onShow.Call();
    EXPECT_TRUE(body->IsKinematic());

    // A destroyed ball leaves nothing behind in the screens' lists.
    engine.DestroyImmediate(*ball);
    EXPECT_EQ(inGame->onShow.Count(), 0u);
    EXPECT_EQ(menu->onShow.Count(), 0u);
}

TEST_F(PlayerInputControllerTest, PrimaryPointerDownAndUpSetTheTouch) {
    input.SetHeld(true);
    engine.RunFrame(kFrame);
    EXPECT_TRUE(ctrl->inputTouch);
    engine.RunFrame(kFrame);
    EXPECT_TRUE(ctrl->inputTouch);
    input.SetHeld(false);
    engine.RunFrame(kFrame);
    EXPECT_FALSE(ctrl->inputTouch);
}

TEST_F(PlayerInputControllerTest, TakeOffComes0_3SecondsAfterTheLastContactUnlessANewOneBegins) {
    Airborne(0.7f);
    ctrl->CollisionBegan(ContactWithNormal(Vec3::Up()));  // landing, no grade
    ASSERT_FALSE(ctrl->isFlying);
    ctrl->CollisionBegan(ContactWithNormal(Vec3::Up()));  // a second collider
    ctrl->CollisionEnded(Collision{});
    EXPECT_FLOAT_EQ(ctrl->colliderTimer, 9999.0f);  // one contact still lasts

    ctrl->CollisionEnded(Collision{});
    EXPECT_FLOAT_EQ(ctrl->colliderTimer, 0.3f);
    engine.RunFrames(12);  // 0.2 s, then a contact begins again
    ctrl->CollisionBegan(ContactWithNormal(Vec3::Up()));
    engine.RunFrames(30);
    EXPECT_FALSE(ctrl->isFlying);

    ctrl->CollisionEnded(Collision{});
    engine.RunFrames(17);
    EXPECT_FALSE(ctrl->isFlying);
    engine.RunFrames(2);
    EXPECT_TRUE(ctrl->isFlying);
    EXPECT_TRUE(ctrl->endedCollider);
}

TEST_F(PlayerInputControllerTest, AirTimeDecidesBetweenNoLandingPlainLandingAndGradedLanding) {
    struct Case {
        float airTime;
        bool lands;
        bool graded;
    };
    const Case cases[] = {
        {0.5f, false, false}, {0.7f, true, false}, {0.99f, true, false}, {1.0f, true, true}};
    const float niceX2 = std::exp2(2.0f / 12.0f);  // a whole tone above the first good landing
    for (const Case& c : cases) {
        SCOPED_TRACE(c.airTime);
        Airborne(c.airTime);
        ctrl->perfectSlides = 1;
        niceText->SetText("");
        dust->Stop();
        haptics.Clear();
        audio.ClearPlays();
        ctrl->CollisionBegan(ContactWithNormal(Vec3::Up()));
        EXPECT_EQ(LastSound(), c.lands ? "Land" : "");
        if (c.lands) {
            EXPECT_FLOAT_EQ(LastPitch(), c.graded ? niceX2 : 1.0f);
        }
        EXPECT_EQ(ctrl->collCount, 1);
        EXPECT_EQ(ctrl->isFlying, !c.lands);
        EXPECT_EQ(ctrl->endedCollider, !c.lands);
        EXPECT_EQ(dust->IsPlaying(), c.lands);
        EXPECT_EQ(haptics.Count(HapticKind::LightImpact), c.lands ? 1 : 0);
        EXPECT_EQ(ctrl->perfectSlides, c.graded ? 2 : 1);
        EXPECT_EQ(niceText->Text(), c.graded ? "NICE x2" : "");
    }
}

TEST_F(PlayerInputControllerTest, TheFirstContactEndsTheFlightTheBallWasMadeInWithoutAGrade) {
    // Made above the start, the ball counts as flying from its first frame, however long the menu lasts.
    for (const float airTime : {0.1f, 2.0f}) {
        SCOPED_TRACE(airTime);
        MakeBall();
        engine.RunFrame(kFrame);
        ASSERT_TRUE(ctrl->isFlying);
        ctrl->airTime = airTime;
        niceText->SetText("");
        ctrl->CollisionBegan(ContactWithNormal(Vec3::Up()));
        EXPECT_FALSE(ctrl->isFlying) << "a plain touch-down";
        EXPECT_FALSE(ctrl->endedCollider) << "so the next loss of contact is a take-off";
        EXPECT_TRUE(dust->IsPlaying());
        EXPECT_EQ(niceText->Text(), "");
        EXPECT_EQ(ctrl->perfectSlides, 0);
    }
}

// A hop too short to count as a landing leaves the ball flying while it rolls on: once it has been off
// the track long enough it lands, ungraded, and the ground's lowest forward speed holds again.
TEST_F(PlayerInputControllerTest, AShortHopThatTouchesDownLandsWhenItsAirTimeIsUp) {
    inGame->onShow.Call();
    Airborne(0.3f);
    ctrl->perfectSlides = 2;
    dust->Stop();
    ctrl->CollisionBegan(ContactWithNormal(Vec3::Up()));
    EXPECT_TRUE(ctrl->isFlying);
    engine.RunFrames(9);  // 0.15 s on the track: 0.45 s since the take-off
    EXPECT_TRUE(ctrl->isFlying);
    engine.RunFrames(4);
    EXPECT_FALSE(ctrl->isFlying);
    EXPECT_FALSE(ctrl->endedCollider);
    EXPECT_TRUE(dust->IsPlaying());
    EXPECT_EQ(ctrl->perfectSlides, 2);
    EXPECT_EQ(niceText->Text(), "");
    EXPECT_EQ(LastSound(), "Land");
    body->SetVelocity({0.0f, 0.0f, 3.0f});
    engine.RunFrame(kFrame);
    EXPECT_GE(body->Velocity().z, 25.0f);
}

TEST_F(PlayerInputControllerTest, LandingGradeFollowsTheAngleAndTheRun) {
    struct Case {
        float angle;
        int runBefore;
        const char* text;
        int runAfter;
        bool stopped;
        const char* sound;
        float semitones;  ///< of the landing sound above its own pitch: a whole tone per "NICE", an octave at
                          ///< most
    };
    const Case cases[] = {{30.0f, 0, "SMOOTH", 1, false, "Land", 0.0f},
                          {30.0f, 1, "NICE x2", 2, false, "Land", 2.0f},
                          {45.0f, 4, "NICE x5", 5, false, "Land", 8.0f},
                          {10.0f, 9, "NICE x10", 10, false, "Land", 12.0f},
                          {50.0f, 2, "BAD", 0, true, "Bad", 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        SCOPED_TRACE(c.runBefore);
        LogCapture log;
        Airborne(1.2f);
        ctrl->perfectSlides = c.runBefore;
        body->SetVelocity({0.0f, -5.0f, 30.0f});
        trail->Play();
        tween->Stop();
        tween->PlayAt(0.0f);
        haptics.Clear();
        audio.ClearPlays();
        ctrl->CollisionBegan(ContactWithNormal(TiltedNormal(c.angle)));
        EXPECT_EQ(niceText->Text(), c.text);
        EXPECT_EQ(audio.Plays().size(), 1u);
        EXPECT_EQ(LastSound(), c.sound);
        EXPECT_NEAR(LastPitch(), std::exp2(c.semitones / 12.0f), 1e-5f);
        EXPECT_EQ(ctrl->perfectSlides, c.runAfter);
        EXPECT_EQ(ctrl->lastLandingBad, c.stopped);
        EXPECT_TRUE(tween->IsPlaying());
        EXPECT_FALSE(ctrl->isFlying);
        EXPECT_TRUE(log.Contains("landing angle"));
        EXPECT_EQ(haptics.Count(HapticKind::MediumImpact), c.stopped ? 1 : 0);
        EXPECT_EQ(trail->IsPlaying(), !c.stopped);
        ExpectNear(body->Velocity(), c.stopped ? Vec3::Zero() : Vec3{0.0f, -5.0f, 30.0f});
    }
}

TEST_F(PlayerInputControllerTest, FastTakeOffWithARunIsBoostedAndPlacesAGateOnTheFlightPath) {
    struct Case {
        float verticalSpeed;
        int run;
        bool boosted;
    };
    const Case cases[] = {{30.0f, 3, true}, {26.0f, 3, false}, {30.0f, 0, false}};
    inGame->onShow.Call();  // dynamic
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verticalSpeed);
        SCOPED_TRACE(c.run);
        const size_t gatesBefore = PlacedGates().size();
        ctrl->isFlying = false;
        ctrl->endedCollider = false;
        ctrl->colliderTimer = 0.0f;
        ctrl->perfectSlides = c.run;
        explosion->Stop();
        trail->Stop();
        ball->Node().SetPosition({0.0f, 10.0f, 50.0f});
        const Vec3 v{0.0f, c.verticalSpeed, 20.0f};
        body->SetVelocity(v);

        ctrl->EveryFrame();  // the timer has run out: take-off
        EXPECT_TRUE(ctrl->isFlying);
        EXPECT_TRUE(ctrl->IsNotDiving());
        const float factor = c.boosted ? 1.045f : 1.0f;
        ExpectNear(body->Velocity(), v * factor);
        EXPECT_EQ(explosion->IsPlaying(), c.boosted);
        EXPECT_EQ(trail->IsPlaying(), c.boosted);
        EXPECT_EQ(LastSound(), "Jump");
        EXPECT_FLOAT_EQ(LastPitch(), c.boosted ? 1.25f : 1.0f) << "a boosted take-off sounds higher";

        const std::vector<MultiplierObject*> gates = PlacedGates();
        ASSERT_EQ(gates.size(), gatesBefore + (c.boosted ? 1 : 0));
        if (!c.boosted) continue;
        const MultiplierObject& gate = *gates.back();
        const float t = 2.0f;
        const Vec3 expected = Vec3{0.0f, 10.0f, 50.0f} + v * factor * t + Physics::Gravity() * (0.5f * t * t);
        ExpectNear(gate.Node().Position(), expected);
        ExpectNear(gate.Node().Forward(), gateTemplate->Node().Forward());
        EXPECT_TRUE(gate.setup);
        EXPECT_EQ(std::string(gate.multiplierValue), "+6");
        EXPECT_EQ(gate.label->Text(), "+6");
    }
}

TEST_F(PlayerInputControllerTest, DiveInputIsIgnoredFor0_1SecondsAfterAFastTakeOff) {
    inGame->onShow.Call();
    ctrl->isFlying = false;
    ctrl->endedCollider = false;
    ctrl->colliderTimer = 0.0f;
    body->SetVelocity({0.0f, 20.0f, 30.0f});
    ctrl->inputTouch = true;
    ctrl->EveryFrame();
    ctrl->PhysicsStep();
    EXPECT_FALSE(ctrl->IsDiving());
    engine.RunFrames(5);
    EXPECT_TRUE(ctrl->IsNotDiving());
    engine.RunFrames(2);
    EXPECT_FALSE(ctrl->IsNotDiving());
    ctrl->PhysicsStep();
    EXPECT_TRUE(ctrl->IsDiving());  // in the air the touch always dives
}

TEST_F(PlayerInputControllerTest, TouchDivesExceptWhenClimbingSteeperThan10DegreesOnTheGround) {
    struct Case {
        bool touch;
        bool flying;
        Vec3 velocity;
        bool dives;
    };
    const Case cases[] = {
        {false, false, {0.0f, -10.0f, 25.0f}, false},
        {true, false, {0.0f, -10.0f, 25.0f}, true},  // down-slope
        {true, false, {0.0f, 3.0f, 25.0f}, true},    // climbing about 7 degrees
        {true, false, {0.0f, 10.0f, 25.0f}, false},  // climbing about 22 degrees
        {true, true, {0.0f, 10.0f, 25.0f}, true},    // in the air
        {false, true, {0.0f, 10.0f, 25.0f}, false},
    };
    inGame->onShow.Call();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.velocity.y);
        SCOPED_TRACE(c.flying);
        ctrl->inputTouch = c.touch;
        ctrl->isFlying = c.flying;
        body->SetVelocity(c.velocity);
        ctrl->PhysicsStep();
        EXPECT_EQ(ctrl->IsDiving(), c.dives);
        // The ball pitches along its velocity: a climb tilts its forward axis up.
        ExpectNear(ball->Node().Forward(), c.velocity.Normalized());
    }
}

TEST_F(PlayerInputControllerTest, PhysicsStepKeepsTheSpeedFloors) {
    struct Case {
        bool flying;
        Vec3 before;
        Vec3 after;
    };
    const Case cases[] = {
        {false, {3.0f, -150.0f, 10.0f}, {3.0f, -100.0f, 25.0f}},
        {true, {3.0f, -150.0f, -5.0f}, {3.0f, -100.0f, 0.0f}},
        {true, {0.0f, 5.0f, 3.0f}, {0.0f, 5.0f, 3.0f}},
        {false, {0.0f, -99.0f, 40.0f}, {0.0f, -99.0f, 40.0f}},
    };
    inGame->onShow.Call();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flying);
        ctrl->isFlying = c.flying;
        body->SetVelocity(c.before);
        ctrl->PhysicsStep();
        ExpectNear(body->Velocity(), c.after);
    }
}

TEST_F(PlayerInputControllerTest, DivingPushesTheSimulatedBallDownWithTheDownForce) {
    Physics::SetGravity(Vec3::Zero());
    SceneObject& simulated = engine.CreateObject("SimulatedBall");
    simulated.SetActive(false);
    Rigidbody& simBody = AddAuthored<Rigidbody>(simulated, "Rigidbody");
    simBody.freezeRotation = true;
    AddAuthored<SphereCollider>(simulated, "SphereCollider");
    PlayerInputController& sim = AddAuthored<PlayerInputController>(simulated, "PlayerInputController");
    sim.dustParticle = dust;
    simulated.SetActive(true);
    engine.RunFrame(kFrame);  // first frame: frozen, airborne
    inGame->onShow.Call();
    ASSERT_FALSE(simBody.IsKinematic());
    simBody.SetVelocity({0.0f, 0.0f, 30.0f});

    sim.inputTouch = true;
    engine.RunFrames(30);  // 0.5 s: -100 N on 1 kg gives about -50 units per second
    EXPECT_NEAR(simBody.Velocity().y, -50.0f, 5.0f);

    sim.inputTouch = false;
    const float before = simBody.Velocity().y;
    engine.RunFrames(30);
    EXPECT_NEAR(simBody.Velocity().y, before, 2.5f);  // one step of force was already decided
}

TEST_F(PlayerInputControllerTest, NoForwardSpeedKeepsTheBallUnpitched) {
    inGame->onShow.Call();
    ctrl->isFlying = true;
    body->SetVelocity({0.0f, 12.0f, 0.1f});
    ctrl->PhysicsStep();
    ExpectNear(ball->Node().Forward(), Vec3::Forward());
}

// A ball that comes down just short of a rim strikes the face below it: the ground's lowest forward speed
// must not hold it pressed there, where it would neither roll on nor fall into the gap (a gap's fail
// volume may start a little below the rim). One that meets the edge from higher up still rolls on over
// it. Real physics on a track like the course's, one lane per case.
TEST_F(PlayerInputControllerTest, ABallShortOfARimFallsInsteadOfStayingPinnedAndOneOverItRollsOn) {
    struct Case {
        float x;
        float height;  ///< of the ball's centre above the rim, in radii
        bool rollsOn;
    };
    Physics::SetGravity(PhysicsWorld::kDefaultGravity);
    // The far track, its rim at z 10, with the course's width, thickness and friction.
    SplinePath& far = testing::LayStraightTrack(engine, "FarTrack", {{10.0f, 0.0f}, {60.0f, 0.0f}});
    far.trackWidth = 14.0f;
    far.trackThickness = 3.0f;
    far.Owner().AddComponent<MeshCollider>().friction = 0.08f;
    far.RebuildTrack();
    for (const Case c : {Case{-4.0f, -1.0f, false}, Case{0.0f, -0.03f, false}, Case{4.0f, 0.8f, true}}) {
        SCOPED_TRACE(c.height);
        SceneObject& simulated = engine.CreateObject("SimulatedBall");
        simulated.SetActive(false);
        const float ahead = std::sqrt(std::max(0.0f, 1.0f - c.height * c.height));  // from the edge
        simulated.Node().SetPosition({c.x, c.height, 10.0f - ahead - 0.2f});
        Rigidbody& simBody = AddAuthored<Rigidbody>(simulated, "Rigidbody");
        simBody.freezeRotation = true;
        SphereCollider& sphere = AddAuthored<SphereCollider>(simulated, "SphereCollider");
        sphere.radius = 1.0f;
        sphere.friction = 1.0f;
        PlayerInputController& sim = AddAuthored<PlayerInputController>(simulated, "PlayerInputController");
        sim.dustParticle = dust;
        simulated.SetActive(true);
        engine.RunFrame(kFrame);
        inGame->onShow.Call();
        sim.airTime = 1.0f;
        simBody.SetVelocity({0.0f, 0.0f, 30.0f});
        engine.RunFrames(120);
        const Vec3 p = simulated.Node().Position();
        if (c.rollsOn) {
            EXPECT_GT(p.y, 0.5f) << "on top of the rim";
            EXPECT_GT(p.z, 40.0f) << "two seconds on, it has rolled on";
        } else {
            EXPECT_LT(p.y, -6.0f) << "two seconds on, the ball has fallen past the rim";
        }
        simulated.SetActive(false);
    }
}

// The real game: a run started at any moment after the menu appears, even before the level's ball exists,
// gets a ball that falls onto the start, rolls off and keeps going.
TEST(PlayerInputControllerRunStart, TheBallAlwaysLeavesTheStartWhateverTheMomentOfTheTap) {
    for (const int afterMenu : {0, 1, 5, 30}) {
        SCOPED_TRACE("tap " + std::to_string(afterMenu) + " frames after the menu shows");
        testing::FlowHarness game(false);
        game.engine.LoadScene(0, LoadMode::Single);
        const long menuFrame = game.NextFrame();  // the main scene appears and shows its menu
        game.input.MouseAt(menuFrame + afterMenu, testing::FlowHarness::ScreenOf({0.0f, 0.0f}));
        game.input.Hold(menuFrame + afterMenu, 1);
        game.Frames(1);
        ASSERT_EQ(MenuScreen::instance->levelLabel->Text(), "LEVEL 1") << "the menu was shown";
        game.Frames(afterMenu + 1);
        ASSERT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::INGAME);
        const Player& player = *PlayerController::instance->currentPlayer;
        const auto& ball = *player.GetComponent<PlayerInputController>();
        const float startZ = player.Node().Position().z;
        bool touchedDown = false;
        for (int i = 0; i < 180; ++i) {
            game.Frames(1);
            touchedDown = touchedDown || !ball.isFlying;
        }
        EXPECT_FALSE(player.GetComponent<Rigidbody>()->IsKinematic()) << "the run released the ball";
        EXPECT_TRUE(touchedDown) << "the drop onto the start ends the flight it was made in";
        EXPECT_GT(player.Node().Position().z - startZ, 40.0f) << "three seconds later it is well on its way";
        EXPECT_EQ(game.Calls("analytics.jsonl", "progression").size(), 1u);
    }
}

}  // namespace
}  // namespace sleigh
