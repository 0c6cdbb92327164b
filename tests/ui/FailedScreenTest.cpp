/*
 * Fails a freshly started run once per cause and reads the Failed page's reason label, whose words
 * depend on the input controller's lastLandingBad flag.
 */
#include <gtest/gtest.h>

#include "core/FlowHarness.h"
#include "core/PlaytimeController.h"
#include "platform/ui/TextLabel.h"
#include "player/Player.h"
#include "player/PlayerController.h"
#include "player/PlayerInputController.h"
#include "ui/FailedScreen.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

TEST(FailedScreenTest, ThePageNamesABadLandingOrElseAFallIntoAGap) {
    struct Case {
        bool lastLandingBad;
        const char* reason;
    };
    for (const Case c : {Case{false, "FELL INTO A GAP"}, Case{true, "BAD LANDING"}}) {
        SCOPED_TRACE(c.reason);
        // A new game for each case, so the label starts out empty again and the flag set for one
        // case cannot reach the next.
        FlowHarness game;
        PlaytimeController::instance->StartGame();
        game.Frames(5);
        const TextLabel& reason = game.Get<TextLabel>("Main/Canvas/Failed/Reason");
        EXPECT_EQ(reason.Text(), "") << "nothing before a fall";
        // Set ahead of Fail(), so the flag is already in place whenever the page picks its words.
        PlayerController::instance->currentPlayer->GetComponent<PlayerInputController>()->lastLandingBad =
            c.lastLandingBad;
        PlaytimeController::instance->Fail();
        game.Frames(5);
        EXPECT_EQ(reason.Text(), c.reason);
        EXPECT_EQ(game.Get<TextLabel>("Main/Canvas/Failed/Title").Text(), "LEVEL FAILED");
    }
}

}  // namespace
}  // namespace sleigh
