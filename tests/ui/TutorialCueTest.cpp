#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameRig.h"
#include "StraightTrack.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneNode.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenPlayer.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"
#include "player/Player.h"
#include "player/PlayerController.h"
#include "player/PlayerInputController.h"
#include "ui/TutorialHand.h"
#include "ui/TutorialHint.h"

namespace sleigh {
namespace {

using Cue = TutorialHint::Cue;
constexpr float kSpeed = 10.0f;  // metres per second the ball is moved at
constexpr float kNear = 1.5f;    // metres: a slope is read over a metre either side of a corner

/// One cue as the ride saw it: what showed, the word, the hand's movement, and over which z.
struct Shown {
    Cue cue;
    std::string word;
    bool handMovesDown;
    float fromZ, toZ;
};

/// A bare scene: tracks through known corners, a ball moved by hand along them at a steady speed (no
/// physics), and the tutorial with its word and hand on a 1080 x 1920 canvas in front of a camera.
class CueRig : public testing::GameRig {
public:
    explicit CueRig(const std::vector<Vec2>& corners, bool learned = false) {
        if (learned) engine.Prefs().SetInt("TUTORIAL_DIVE", 1);
        if (!corners.empty()) {
            SplinePath& track = testing::LayStraightTrack(engine, "Track", {});
            for (const Vec2 corner : corners) {
                SplinePoint point;
                point.position = {0.0f, corner.y, corner.x};
                track.points.push_back(point);
            }
        }
        engine.CreateObject("Camera").AddComponent<Camera>();
        SceneObject& ballObject = engine.CreateObject("Ball");
        Player& player = ballObject.AddComponent<Player>();
        ball = &ballObject.AddComponent<PlayerInputController>();
        ball->SetEnabled(false);  // the ball is moved by hand here
        engine.CreateObject("PlayerController").AddComponent<PlayerController>().currentPlayer = &player;

        SceneObject& canvas = engine.CreateObject("Canvas");
        UiRect& canvasRect = canvas.AddComponent<UiRect>();
        canvasRect.sizeDelta = {1080.0f, 1920.0f};
        SceneObject& content = engine.CreateObject("Content", &canvas.Node());
        content.AddComponent<UiRect>();
        SceneObject& wordObject = engine.CreateObject("Word", &content.Node());
        wordObject.AddComponent<UiRect>();
        word = &wordObject.AddComponent<TextLabel>();
        SceneObject& handObject = engine.CreateObject("Hand", &content.Node());
        handObject.AddComponent<UiRect>();
        TweenPlayer& tween = handObject.AddComponent<TweenPlayer>();
        Tween move;
        move.kind = Tween::Kind::AnchoredMove;
        move.duration = 0.6f;
        tween.tweens.push_back(move);
        hand = &handObject.AddComponent<TutorialHand>();
        hand->canvasRect = &canvasRect;
        hand->positionTween = &tween;
        hand->distance = 60.0f;

        hint = &engine.CreateObject("Hint", &canvas.Node()).AddComponent<TutorialHint>();
        hint->content = &content;
        hint->word = word;
        hint->hand = hand;
        hint->holdLead = 0.3f;
        hint->releaseLead = 0.8f;
        hint->slowestLeadSpeed = kSpeed;  // no body: the ball is taken to run at this speed
        Frames(2);
    }

    /// Moves the ball from z = 0 to `toZ` along the track's height, a frame at a time; `during` runs after
    /// each frame with the ball's z. Returns every cue that showed, in order.
    std::vector<Shown> Ride(float toZ, const std::function<void(float)>& during = {}) {
        std::vector<Shown> shown;
        for (float z = 0.0f; z <= toZ; z += kSpeed * static_cast<float>(kFrame)) {
            ball->Node().SetPosition({0.0f, 0.0f, z});  // the tutorial reads the ball's z only
            Frames(1);
            if (during) during(z);
            const Cue now = hint->Showing();
            if (now != Cue::NONE) {
                EXPECT_TRUE(word->Owner().ActiveInHierarchy()) << "the word shows with its cue at z " << z;
                EXPECT_TRUE(hand->Owner().ActiveInHierarchy()) << "the hand shows with its cue at z " << z;
            } else {
                EXPECT_FALSE(word->Owner().ActiveInHierarchy()) << "no word without a cue at z " << z;
                EXPECT_FALSE(hand->Owner().ActiveInHierarchy()) << "no hand without a cue at z " << z;
            }
            if (now != Cue::NONE &&
                (shown.empty() || shown.back().cue != now || shown.back().toZ < z - 1.0f)) {
                const TweenPlayer& move = *hand->positionTween;
                shown.push_back({now, word->Text(), move.FirstTo().y < move.FirstFrom().y, z, z});
            }
            if (now != Cue::NONE) shown.back().toZ = z;
        }
        return shown;
    }
    PlayerInputController* ball = nullptr;
    TextLabel* word = nullptr;
    TutorialHand* hand = nullptr;
    TutorialHint* hint = nullptr;
};

// Flat to 20, a fall to 60, flat to 80, a climb to the crest at 120: at 10 m/s the press shows 0.3 s
// (3 m) before the top and stays to the foot; the release shows 0.8 s (8 m) before the crest and goes
// as the ball passes it. Nothing shows after.
TEST(TutorialCueTest, PressesAtTheTopOfTheFirstDownSlopeAndLetsGoBeforeTheFirstCrest) {
    CueRig rig({{0, 0}, {20, 0}, {60, -16}, {80, -16}, {120, -4}, {160, -16}, {200, -16}});
    const std::vector<Shown> shown = rig.Ride(200.0f);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].cue, Cue::HOLD);
    EXPECT_EQ(shown[0].word, "HOLD");
    EXPECT_TRUE(shown[0].handMovesDown);
    EXPECT_NEAR(shown[0].fromZ, 17.0f, kNear);
    EXPECT_NEAR(shown[0].toZ, 60.0f, kNear);
    EXPECT_EQ(shown[1].cue, Cue::RELEASE);
    EXPECT_EQ(shown[1].word, "LET GO");
    EXPECT_FALSE(shown[1].handMovesDown);
    EXPECT_NEAR(shown[1].fromZ, 112.0f, kNear);
    EXPECT_NEAR(shown[1].toZ, 120.0f, kNear);
    EXPECT_FALSE(rig.engine.Prefs().HasKey("TUTORIAL_DIVE")) << "nothing learned yet";
}

// A good landing ends the cue on screen at once and for good, and stores the flag; with the flag stored
// the tutorial never shows on the same course.
TEST(TutorialCueTest, AGoodLandingEndsTheCuesForGoodAndTheStoredFlagKeepsThemOff) {
    {
        CueRig rig({{0, 0}, {20, 0}, {60, -16}, {80, -16}, {120, -4}, {160, -16}});
        const std::vector<Shown> shown = rig.Ride(160.0f, [&rig](float z) {
            if (z >= 40.0f) rig.ball->perfectSlides = 1;
        });
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].cue, Cue::HOLD);
        EXPECT_NEAR(shown[0].toZ, 40.0f, kNear);
        EXPECT_EQ(rig.engine.Prefs().GetInt("TUTORIAL_DIVE"), 1);
        EXPECT_FALSE(rig.hint->content->ActiveSelf());
    }
    {
        CueRig rig({{0, 0}, {20, 0}, {60, -16}, {80, -16}, {120, -4}, {160, -16}}, true);
        EXPECT_TRUE(rig.Ride(160.0f).empty());
        EXPECT_FALSE(rig.hint->content->ActiveSelf());
    }
}

// A course without a down-slope teaches nothing, one with a down-slope and no crest only the press, a
// level without a track nothing: no wrong cue and no error.
TEST(TutorialCueTest, ACourseWithoutADownSlopeOrACrestShowsNoWrongCue) {
    const struct {
        const char* name;
        std::vector<Vec2> corners;
        std::vector<Cue> cues;
    } cases[] = {
        {"no down-slope", {{0, 0}, {50, 0}, {100, 10}, {120, 8}, {160, 8}}, {}},
        {"a down-slope and no crest", {{0, 0}, {20, 0}, {60, -16}, {160, -16}}, {Cue::HOLD}},
        {"no track", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        CueRig rig(c.corners);
        std::vector<Cue> cues;
        for (const Shown& shown : rig.Ride(160.0f)) cues.push_back(shown.cue);
        EXPECT_EQ(cues, c.cues);
        EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
    }
}

// A run can start before its level has loaded: the course is read once its track is there.
TEST(TutorialCueTest, ATrackThatComesAfterTheStartIsReadWhenItIsThere) {
    CueRig rig({});
    rig.Frames(5);
    SplinePath& track =
        testing::LayStraightTrack(rig.engine, "Late", {{0, 0}, {20, 0}, {60, -16}, {80, -16}});
    track.points.push_back({});
    track.points.back().position = {0.0f, -4.0f, 120.0f};
    track.points.push_back({});
    track.points.back().position = {0.0f, -16.0f, 160.0f};
    std::vector<Cue> cues;
    for (const Shown& shown : rig.Ride(160.0f)) cues.push_back(shown.cue);
    EXPECT_EQ(cues, (std::vector<Cue>{Cue::HOLD, Cue::RELEASE}));
}

}  // namespace
}  // namespace sleigh
