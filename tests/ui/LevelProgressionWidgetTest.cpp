/*
 * Compares the progress bar with the ball's real position during a run. The expected share is the
 * ball's z travel divided by the z distance from its start to the finish, and both the widget's
 * value and the drawn width of the filling must match it.
 */
#include "ui/LevelProgressionWidget.h"

#include <gtest/gtest.h>

#include "core/FlowHarness.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/UiRect.h"
#include "player/FinishTrigger.h"
#include "player/Player.h"
#include "player/PlayerController.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

TEST(LevelProgressionWidgetTest, TheBarFillsWithTheBallsWayFromTheStartToTheFinish) {
    FlowHarness game;
    game.Frames(60);
    game.TapAt(FlowHarness::ScreenOf({0.0f, 0.0f}));
    std::vector<LevelProgressionWidget*> widgets;
    game.engine.FindAll(widgets, false);
    ASSERT_EQ(widgets.size(), 1u);
    const LevelProgressionWidget& bar = *widgets[0];
    const UiRect& fill = *bar.fill;
    EXPECT_NEAR(bar.Progress(), 0.0f, 0.01f) << "the run starts with an empty bar";

    Player& player = *PlayerController::instance->currentPlayer;
    const float startZ = player.Node().Position().z;
    const float finishZ = FinishTrigger::Instance().Unwrap().Node().Position().z;
    game.Frames(240);
    const float expected = (player.Node().Position().z - startZ) / (finishZ - startZ);
    // Guards the comparison below: if the ball had not moved, a bar stuck at 0 would pass as well.
    ASSERT_GT(expected, 0.05f);
    EXPECT_NEAR(bar.Progress(), expected, 0.01f);
    EXPECT_FLOAT_EQ(fill.anchorMin.x, 0.0f);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, bar.Progress()) << "the filling spans that share of the bar";
    const float width = fill.Rect().width, whole = fill.ParentRect()->Rect().width;
    EXPECT_NEAR(width, whole * bar.Progress(), 1.0f);

    // Past the finish the bar is full, and stays full.
    player.GetComponent<Rigidbody>()->SetKinematic(true);
    // The ball has already left startZ, so this shift puts it more than 50 units past the finish,
    // where the unclamped share would exceed 1.
    player.Node().SetPosition(player.Node().Position() + Vec3{0.0f, 0.0f, finishZ + 50.0f - startZ});
    game.Frames(2);
    EXPECT_FLOAT_EQ(bar.Progress(), 1.0f);
}

}  // namespace
}  // namespace sleigh
