/*
 * Drives TweenPlayer inside a real Engine and reads the results from the properties the tweens
 * write, such as local position, scale, anchored position, colour and alpha. PlayAt sets the clock
 * and applies the pose at once without starting playback, whereas Play and Rewind start a run that
 * advances as the engine runs frames. A frame of kFrame is a sixtieth of a second, so 30 frames
 * are half a second; most expected values follow from that. The last test takes the same component
 * through content text, in both directions.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/tween/TweenPlayer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace sleigh {
namespace {

using testing::kFrame;
constexpr float kTolerance = 1e-3f;

/// A one-second linear tween.
Tween Of(Tween::Kind kind, SceneObject* target, Vec3 from, Vec3 to) {
    Tween t;
    t.kind = kind;
    t.target = target;
    t.from = from;
    t.to = to;
    t.duration = 1.0f;
    return t;
}

Tween Move(Vec3 from, Vec3 to, float duration, float delay = 0.0f, Ease ease = Ease::Linear) {
    // A null target stands for the player's own object, which is why Position can read the
    // player's node.
    Tween t = Of(Tween::Kind::LocalMove, nullptr, from, to);
    t.duration = duration;
    t.delay = delay;
    t.ease = ease;
    return t;
}

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

class TweenPlayerTest : public ::testing::Test {
protected:
    // The player is left idle with its clock untouched; each test starts or positions it as
    // needed.
    TweenPlayer& MakePlayer(std::vector<Tween> tweens) {
        SceneObject& object = engine.CreateObject("Animated");
        auto& player = object.AddComponent<TweenPlayer>();
        player.tweens = std::move(tweens);
        return player;
    }
    Vec3 Position(const TweenPlayer& player) const { return player.Node().LocalPosition(); }

    Engine engine;
};

TEST_F(TweenPlayerTest, PlayRunsForwardsAndStopsAtTheEnd) {
    TweenPlayer& player = MakePlayer({Move({0, 0, 0}, {10, 0, 0}, 1.0f)});
    player.PlayAt(0.0f);
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    // Half a second of a one-second linear move from 0 to 10 gives 5.
    engine.RunFrames(30, kFrame);
    ExpectNear(Position(player), {5, 0, 0});
    EXPECT_TRUE(player.IsPlaying());
    // One frame more than the other half needs, because summed frame times may end a rounding
    // error short of 1.
    engine.RunFrames(31, kFrame);
    ExpectNear(Position(player), {10, 0, 0});
    EXPECT_FALSE(player.IsPlaying());
    // The extra frame must not carry the clock past the end.
    EXPECT_FLOAT_EQ(player.CurrentTime(), 1.0f);
    player.Play();  // at the end already: nothing left to run
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(TweenPlayerTest, RewindRunsBackToTheStartPose) {
    TweenPlayer& player = MakePlayer({Move({1, 2, 3}, {11, 2, 3}, 0.5f)});
    player.PlayAt(0.5f);
    ExpectNear(Position(player), {11, 2, 3});
    EXPECT_FALSE(player.IsPlaying());
    player.Rewind();
    // A quarter second back from the end of a half-second move leaves it halfway: x = 1 + 10 * 0.5
    // = 6.
    engine.RunFrames(15, kFrame);
    ExpectNear(Position(player), {6, 2, 3});
    EXPECT_TRUE(player.IsPlaying());
    engine.RunFrames(16, kFrame);
    ExpectNear(Position(player), {1, 2, 3});
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FLOAT_EQ(player.CurrentTime(), 0.0f);
}

TEST_F(TweenPlayerTest, PlayAtAppliesDelayAndEaseWithoutPlaying) {
    TweenPlayer& player = MakePlayer({Move({0, 0, 0}, {8, 0, 0}, 1.0f, 0.5f, Ease::InQuad)});
    struct Case {
        float time;
        float x;
    };
    // At time 1 the delay of 0.5 leaves progress 0.5, which InQuad turns into 0.25, and 8 * 0.25 =
    // 2. During the delay the start value holds, and times beyond either end, such as 7 and -1,
    // are clamped.
    const Case cases[] = {{0.0f, 0.0f}, {0.25f, 0.0f}, {1.0f, 2.0f},
                          {1.5f, 8.0f}, {7.0f, 8.0f},  {-1.0f, 0.0f}};
    for (const Case& c : cases) {
        player.PlayAt(c.time);
        EXPECT_NEAR(Position(player).x, c.x, kTolerance) << "t = " << c.time;
        EXPECT_FALSE(player.IsPlaying());
    }
    // The length includes the delay: 0.5 + 1.
    EXPECT_FLOAT_EQ(player.Length(), 1.5f);
    player.PlayAt(1.0f);
    engine.RunFrames(10, kFrame);
    EXPECT_NEAR(Position(player).x, 2.0f, kTolerance);  // a jump does not start it
}

TEST_F(TweenPlayerTest, ScaledOrUnscaledTimeAtTimeScaleZero) {
    TweenPlayer& unscaled = MakePlayer({Move({0, 0, 0}, {1, 0, 0}, 1.0f)});
    TweenPlayer& scaled = MakePlayer({Move({0, 0, 0}, {1, 0, 0}, 1.0f)});
    // The other player keeps the default, so it shows that unscaled time is what a player uses
    // unless told otherwise.
    scaled.useUnscaledTime = false;
    engine.time.timeScale = 0.0f;
    unscaled.Play();
    scaled.Play();
    engine.RunFrames(30, kFrame);
    EXPECT_NEAR(Position(unscaled).x, 0.5f, kTolerance);
    EXPECT_NEAR(Position(scaled).x, 0.0f, kTolerance);
    // At time scale zero the clock stands still, but the player remains in the playing state and
    // goes on once time runs again.
    EXPECT_TRUE(scaled.IsPlaying());
    engine.time.timeScale = 2.0f;
    // 15 frames at double speed make half a second of scaled time.
    engine.RunFrames(15, kFrame);
    EXPECT_NEAR(Position(scaled).x, 0.5f, kTolerance);
}

TEST_F(TweenPlayerTest, LaterTweenOfTheSamePropertyTakesOverOnlyOnceItStarts) {
    // A pop: grow to 1.2 in 0.2 s, then settle to 1 in 0.1 s.
    Tween grow;
    // Kind, target and ease keep their defaults, which amount to a linear scale of the player's
    // own object.
    grow.from = {0, 0, 0};
    grow.to = {1.2f, 1.2f, 1.2f};
    grow.duration = 0.2f;
    Tween settle;
    settle.from = {1.2f, 1.2f, 1.2f};
    settle.to = {1, 1, 1};
    settle.duration = 0.1f;
    settle.delay = 0.2f;
    TweenPlayer& player = MakePlayer({settle, grow});  // list order does not matter
    // At 0.1 grow is halfway, 0.6, and settle must not yet impose its starting 1.2. At 0.25 settle
    // is halfway from 1.2 to 1, so 1.1 wins over the finished grow.
    const std::pair<float, float> cases[] = {{0.0f, 0.0f}, {0.1f, 0.6f}, {0.25f, 1.1f}, {0.3f, 1.0f}};
    for (const auto& [time, scale] : cases) {
        player.PlayAt(time);
        ExpectNear(player.Node().LocalScale(), {scale, scale, scale});
    }
}

TEST_F(TweenPlayerTest, EachKindDrivesItsProperty) {
    SceneObject& ui = engine.CreateObject("Ui");
    UiRect& rect = ui.AddComponent<UiRect>();
    Image& image = ui.AddComponent<Image>();
    SceneObject& faded = engine.CreateObject("Faded");
    CanvasGroup& group = faded.AddComponent<CanvasGroup>();
    TextLabel& label = faded.AddComponent<TextLabel>();
    SceneObject& text = engine.CreateObject("Text");
    TextLabel& plain = text.AddComponent<TextLabel>();

    const Tween anchored = Of(Tween::Kind::AnchoredMove, &ui, {0, 0, 0}, {100, -50, 9});
    Tween color = Of(Tween::Kind::Color, &ui, {}, {});
    color.fromColor = Rgba::Black();
    color.toColor = Rgba{1.0f, 0.5f, 0.0f, 0.0f};
    // An alpha tween takes its values from the x components of from and to.
    const Tween groupAlpha = Of(Tween::Kind::Alpha, &faded, {1, 0, 0}, {0, 0, 0});
    const Tween labelAlpha = Of(Tween::Kind::Alpha, &text, {0, 0, 0}, {1, 0, 0});
    // Rotation is given as Euler angles in degrees, so half of 180 about y turns forward from +z
    // to +x.
    const Tween turn = Of(Tween::Kind::Rotate, nullptr, {0, 0, 0}, {0, 180, 0});
    TweenPlayer& player = MakePlayer({anchored, color, groupAlpha, labelAlpha, turn});
    // Distinct red, green and blue values show that an alpha tween changes the alpha and leaves
    // the rest of the colour alone.
    plain.color = Rgba{0.2f, 0.3f, 0.4f, 1.0f};

    player.PlayAt(0.5f);
    EXPECT_NEAR(rect.anchoredPosition.x, 50.0f, kTolerance);
    EXPECT_NEAR(rect.anchoredPosition.y, -25.0f, kTolerance);
    // Black starts with alpha 1, so every channel, alpha included, is halfway to its target.
    EXPECT_EQ(image.color, (Rgba{0.5f, 0.25f, 0.0f, 0.5f}));
    EXPECT_NEAR(group.alpha, 0.5f, kTolerance);
    EXPECT_EQ(label.color, Rgba::White());  // the group takes the alpha, not the label on its object
    EXPECT_EQ(plain.color, (Rgba{0.2f, 0.3f, 0.4f, 0.5f}));
    ExpectNear(player.Node().Forward(), {1, 0, 0});  // yaw 90
}

TEST_F(TweenPlayerTest, LoopWrapsAround) {
    TweenPlayer& player = MakePlayer({Move({0, 0, 0}, {1, 0, 0}, 0.5f)});
    player.loop = true;
    player.Play();
    engine.RunFrames(45, kFrame);  // 0.75 s: a quarter second into the second pass
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_NEAR(Position(player).x, 0.5f, kTolerance);
    // Stop freezes the pose where it is; it neither finishes the pass nor returns to the start.
    player.Stop();
    engine.RunFrames(5, kFrame);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_NEAR(Position(player).x, 0.5f, kTolerance);
}

TEST_F(TweenPlayerTest, FirstVectorsAndMissingTargets) {
    TweenPlayer& player = MakePlayer({Move({1, 2, 3}, {4, 5, 6}, 1.0f)});
    ExpectNear(player.FirstFrom(), {1, 2, 3});
    // The setters write into the first entry of tweens, so code can aim a prepared animation
    // before playing it.
    player.SetFirstTo({7, 8, 9});
    ExpectNear(player.FirstTo(), {7, 8, 9});
    player.SetFirstFrom({0, 0, 0});
    ExpectNear(player.tweens[0].from, {0, 0, 0});

    TweenPlayer& empty = MakePlayer({});
    // With no first tween to read or write, both accessors throw and do not hand back a made-up
    // value.
    EXPECT_THROW(empty.FirstFrom(), IndexOutOfRange);
    EXPECT_THROW(empty.SetFirstTo({}), IndexOutOfRange);

    // An anchored move on an object without a UiRect fails that frame with a logged error.
    Tween anchored;
    // The target stays null, so the move looks for a UiRect on the player's own object, which has
    // none.
    anchored.kind = Tween::Kind::AnchoredMove;
    TweenPlayer& broken = MakePlayer({anchored});
    // The same failure has two ways out: a direct PlayAt throws to its caller, while during a
    // frame the engine catches it and logs it.
    EXPECT_THROW(broken.PlayAt(0.1f), NullReference);
    // Begins after the direct throw, so the single error counted below belongs to the frame.
    LogCapture log;
    broken.Play();
    engine.RunFrame(kFrame);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("has no UiRect"));
}

TEST_F(TweenPlayerTest, ContentNamesKindsAndEases) {
    const std::string text = R"({"objects": [{"name": "Pop", "components": [{"type": "UiRect"},
        {"type": "TweenPlayer", "playOnStart": true, "tweens": [
            {"kind": "AnchoredMove", "from": [0, 0, 0], "to": [0, 100, 0], "duration": 0.5,
             "ease": "OutQuad"}]}]}]})";
    auto roots = engine.Content().BuildFromText(text, "tween-test");
    // The built root is handed over by move, and the scene has to adopt it before frames can start
    // its components.
    SceneObject& pop = engine.AdoptRoot(engine.ActiveScene(), std::move(roots[0]), true);
    const TweenPlayer& player = *pop.GetComponent<TweenPlayer>();
    ASSERT_EQ(player.tweens.size(), 1u);
    EXPECT_EQ(player.tweens[0].kind, Tween::Kind::AnchoredMove);
    EXPECT_EQ(player.tweens[0].ease, Ease::OutQuad);
    // Progress is 0.25 / 0.5 = 0.5, and 0.75 of the way to 100 is the 75 expected below.
    engine.RunFrames(15, kFrame);  // played on start: a quarter second in, OutQuad gives 0.75
    EXPECT_NEAR(pop.GetComponent<UiRect>()->anchoredPosition.y, 75.0f, 0.01f);
    // Kinds and eases must be written by name, the form in which the loader reads them.
    const std::string written = engine.Content().WriteScene(engine.ActiveScene());
    EXPECT_NE(written.find("\"OutQuad\""), std::string::npos);
    EXPECT_NE(written.find("\"AnchoredMove\""), std::string::npos);

    const std::string broken = R"({"objects": [{"name": "Bad", "components": [{"type": "TweenPlayer",
        "tweens": [{"ease": "Wobbly"}]}]}]})";
    try {
        engine.Content().BuildFromText(broken, "bad-tween");
        FAIL() << "an unknown ease must not load";
    } catch (const ContentError& e) {
        // The message has to carry both the bad value and its place in the list, so that the entry
        // can be found in a long content file.
        EXPECT_NE(std::string(e.what()).find("Wobbly"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("tweens[0].ease"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace sleigh
