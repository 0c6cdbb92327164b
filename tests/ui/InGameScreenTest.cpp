/*
 * Plays one level to victory in the flow harness, dismisses the victory page and starts again,
 * checking that the same label reads level 1 in the first run and level 2 in the second.
 */
#include "ui/InGameScreen.h"

#include <gtest/gtest.h>

#include "core/FlowHarness.h"
#include "core/PlaytimeController.h"
#include "platform/ui/TextLabel.h"
#include "ui/VictoryScreen.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

TEST(InGameScreenTest, TheOverlayShowsTheNumberOfTheLevelBeingPlayed) {
    FlowHarness game;
    const TextLabel& label = *InGameScreen::instance->levelText;
    game.TapAt(FlowHarness::ScreenOf({0.0f, 0.0f}));
    EXPECT_EQ(label.text, "LEVEL 1");
    PlaytimeController::instance->Victory();
    VictoryScreen::instance->NoThanks();
    game.Frames(3);
    game.TapAt(FlowHarness::ScreenOf({0.0f, 0.0f}));
    EXPECT_EQ(label.text, "LEVEL 2");
}

}  // namespace
}  // namespace sleigh
