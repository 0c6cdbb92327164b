/*
 * Checks the short grade text shown during a run: Pop sets the label and starts its tween, the
 * text holds, fades and clears within about a second. The first test builds the component by hand
 * and follows the fade, while the second plays through whole levels to see that winning, failing
 * or retrying removes a grade early.
 */
#include "feedback/InGameText.h"

#include <gtest/gtest.h>

#include "core/FlowHarness.h"
#include "core/GameManager.h"
#include "core/PlaytimeController.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenPlayer.h"
#include "platform/ui/TextLabel.h"
#include "ui/VictoryScreen.h"

namespace sleigh {
namespace {

using testing::FlowHarness;
using testing::kFrame;

TEST(InGameTextTest, AGradeShowsThenFadesOutWithinASecond) {
    testing::GameRig rig;
    Engine& engine = rig.engine;
    SceneObject& object = engine.CreateObject("NiceText");
    TextLabel& label = object.AddComponent<TextLabel>();
    // An alpha other than 1 shows that the fade scales the label's own alpha and later restores
    // exactly that value.
    label.color = {1.0f, 0.85f, 0.3f, 0.9f};
    TweenPlayer& tween = object.AddComponent<TweenPlayer>();
    // The player needs at least one tween in its list, or there would be nothing to play when the
    // text pops.
    tween.tweens.push_back(Tween{});
    InGameText& text = object.AddComponent<InGameText>();
    text.niceText = label;
    text.tween = tween;
    engine.RunFrame(kFrame);

    text.Pop("NICE x3");
    EXPECT_EQ(label.text, "NICE x3");
    EXPECT_TRUE(tween.IsPlaying());
    struct Moment {
        int frames;  ///< since the pop, at 60 frames/s
        const char* text;
        float alpha;
    };
    // Full strength at half a second, half of 0.9 at 0.8 seconds, and past one second the text is
    // gone and the alpha is back at 0.9.
    const Moment moments[] = {{30, "NICE x3", 0.9f}, {48, "NICE x3", 0.45f}, {61, "", 0.9f}};
    int at = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.frames);
        // The table counts from the pop, so only the difference is run: 30, then 18, then 13
        // frames.
        engine.RunFrames(m.frames - at, kFrame);
        at = m.frames;
        EXPECT_EQ(label.text, m.text);
        EXPECT_NEAR(label.color.a, m.alpha, 0.03f);
    }
    EXPECT_FALSE(text.Showing());
    text.Pop("BAD");
    EXPECT_EQ(label.text, "BAD") << "a new grade shows again at full strength";
    EXPECT_FLOAT_EQ(label.color.a, 0.9f);
}

TEST(InGameTextTest, NoGradeOutlastsItsLevelWonLostOrStartedAgain) {
    FlowHarness game;
    // Finds the instance anew on each call, so no reference is held across the level loads.
    const auto grade = [] { return InGameText::Instance().Unwrap().niceText->text; };
    // An ASSERT in here leaves only this lambda, so the test itself carries on after a failed
    // start.
    const auto startWithAGrade = [&] {
        game.TapAt(FlowHarness::ScreenOf({0.0f, 0.0f}));
        ASSERT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::INGAME);
        game.Frames(30);
        InGameText::Instance().Unwrap().Pop("NICE x2");
        // Two frames are far short of the fade, so the empty text checked afterwards comes from
        // the level ending and not from time running out.
        game.Frames(2);
        ASSERT_EQ(grade(), "NICE x2");
    };
    startWithAGrade();
    PlaytimeController::instance->Victory();
    EXPECT_EQ(grade(), "") << "the win page shows no grade";
    VictoryScreen::instance->NoThanks();
    game.Frames(3);
    startWithAGrade();
    PlaytimeController::instance->Fail();
    EXPECT_EQ(grade(), "") << "nor does the failed page";
    PlaytimeController::instance->LoadMenuWindow();
    game.Frames(3);
    game.TapAt(FlowHarness::ScreenOf({0.0f, 0.0f}));
    EXPECT_EQ(grade(), "") << "a retry starts clean";
}

}  // namespace
}  // namespace sleigh
