/*
 * Checks that the object holding the in-game interface is active exactly while the in-game screen
 * is current. One test hands windows straight to the checker; the other drives real starts and
 * failures through the playtime controller, whose screen-loaded event must reach the checker even
 * while its object is inactive.
 */
#include "ui/InGameUIChecker.h"

#include <gtest/gtest.h>

#include "core/FlowHarness.h"
#include "core/PlaytimeController.h"
#include "ui/FailedScreen.h"
#include "ui/InGameScreen.h"
#include "ui/MenuScreen.h"
#include "ui/VictoryScreen.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

InGameUIChecker& Checker(FlowHarness& game) {
    // The lookup has to find an inactive object, because the checker's owner is off while the menu
    // is current.
    SceneObject* object = game.engine.FindObject("Main/Canvas/InGameUI");
    EXPECT_NE(object, nullptr);
    return *object->GetComponent<InGameUIChecker>();
}

TEST(InGameUIChecker, ActiveOnlyForTheInGameScreen) {
    FlowHarness game;
    InGameUIChecker& checker = Checker(game);
    EXPECT_FALSE(checker.Owner().ActiveSelf()) << "the menu is current at start";
    struct Case {
        UiWindow* window;
        bool active;
    };
    // The in-game screen comes before every other entry, so each false result needs a real switch
    // from active to inactive.
    const Case cases[] = {
        {InGameScreen::instance.Get(), true}, {nullptr, false},
        {InGameScreen::instance.Get(), true}, {MenuScreen::instance.Get(), false},
        {InGameScreen::instance.Get(), true}, {VictoryScreen::instance.Get(), false},
        {InGameScreen::instance.Get(), true}, {FailedScreen::instance.Get(), false},
    };
    for (const Case& c : cases) {
        checker.CheckUI(c.window);
        EXPECT_EQ(checker.Owner().ActiveSelf(), c.active);
    }
}

TEST(InGameUIChecker, FollowsScreenSwitchesWhileInactiveAndEmptiesTheListWhenDestroyed) {
    FlowHarness game;
    InGameUIChecker& checker = Checker(game);
    PlaytimeController::instance->StartGame();
    EXPECT_TRUE(checker.Owner().ActiveSelf());
    PlaytimeController::instance->Fail();
    EXPECT_FALSE(checker.Owner().ActiveSelf());
    PlaytimeController::instance->StartGame();
    EXPECT_TRUE(checker.Owner().ActiveSelf());

    // This extra handler is not the checker's, so a count of 0 shows that destroying the checker
    // clears the whole list.
    PlaytimeController::instance->onScreenLoaded.Register(&game, [](UiWindow*) {});
    game.engine.Destroy(checker.Owner());
    game.Frames(1);
    EXPECT_EQ(PlaytimeController::instance->onScreenLoaded.Count(), 0u);
}

}  // namespace
}  // namespace sleigh
