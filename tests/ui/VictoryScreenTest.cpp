/*
 * Plays the real game flow up to the victory page and taps its claim button, checking where the
 * coins start and what reaches the balance. Each test taps the middle of the screen to start the
 * level, calls Victory and runs 30 frames before it touches the page. Balances are compared as
 * differences, so the starting amount does not matter.
 */
#include "ui/VictoryScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "core/FlowHarness.h"
#include "core/PlaytimeController.h"
#include "feedback/CoinFeedback.h"
#include "feedback/CoinManager.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

constexpr Vec2 kClaimButton{0.0f, -300.0f};  // canvas units, as the main scene places it

TEST(VictoryScreenTest, TheClaimButtonCreditsWhatItSaysWithCoinsLeavingThePagesCounter) {
    FlowHarness game;
    game.TapAt(FlowHarness::ScreenOf({0.0f, 0.0f}));
    PlaytimeController::instance->Victory();
    game.Frames(30);
    const std::string claim =
        game.engine.FindObject("Main/Canvas/Victory/ClaimButton/Label")->GetComponent<TextLabel>()->text;
    // The prefix must sit at index 0, because substr(6) skips exactly its six characters: "CLAIM
    // 50" leaves "50" for stoi.
    ASSERT_EQ(claim.rfind("CLAIM ", 0), 0u) << claim;
    const int amount = std::stoi(claim.substr(6));
    const int before = CoinManager::Instance().Balance();

    game.TapAt(FlowHarness::ScreenOf(kClaimButton), 2);
    const CoinFeedback& coins = CoinFeedback::Instance().Unwrap();
    // Without a busy coin the loop below would skip every entry and check nothing.
    ASSERT_GT(coins.BusyCount(), 0);
    const Vec2 counter = VictoryScreen::instance->coinWidget->GetComponent<UiRect>()->Rect().Center();
    for (int i = 0; i < coins.PoolSize(); ++i) {
        const SceneNode& coin = *coins.Entry(i);
        // Pool entries not in flight are inactive, and their position says nothing about the
        // start.
        if (!coin.Owner().ActiveSelf()) continue;
        const Vec2 at = coin.Owner().GetComponent<UiRect>()->Rect().Center();
        EXPECT_NEAR(at.x, counter.x, 1.0f) << "coin " << i << " starts on the page's counter";
        EXPECT_NEAR(at.y, counter.y, 1.0f) << "coin " << i;
    }
    // Time for the coins to finish their flight; the balance is compared only once none is busy.
    game.Frames(240);
    EXPECT_EQ(coins.BusyCount(), 0);
    EXPECT_EQ(CoinManager::Instance().Balance() - before, amount) << "\"" << claim << "\" credits " << amount;
}

// The page fades out after the first tap on claim; a second tap while it fades (4 frames, 67 ms, later)
// finds its controls without input and pays nothing more.
TEST(VictoryScreenTest, ASecondTapOnClaimWhileThePageFadesPaysNothingMore) {
    FlowHarness game;
    game.TapAt(FlowHarness::ScreenOf({0.0f, 0.0f}));
    PlaytimeController::instance->Victory();
    game.Frames(30);
    const int before = CoinManager::Instance().Balance();
    game.TapAt(FlowHarness::ScreenOf(kClaimButton), 2);
    // Both conditions must hold for the second tap to mean anything: the claim has been taken, yet
    // the page is still there to be hit.
    ASSERT_TRUE(VictoryScreen::instance->hide) << "the claim ends the page";
    ASSERT_TRUE(VictoryScreen::instance->Owner().ActiveInHierarchy()) << "it is still fading";
    game.TapAt(FlowHarness::ScreenOf(kClaimButton), 240);
    EXPECT_EQ(CoinManager::Instance().Balance() - before, 50);

    PlaytimeController::instance->Victory();  // a victory page shown again takes taps again
    game.Frames(30);
    game.TapAt(FlowHarness::ScreenOf(kClaimButton), 240);
    // `before` is not read again, so this is the total of two paid claims, 50 + 50.
    EXPECT_EQ(CoinManager::Instance().Balance() - before, 100);
}

}  // namespace
}  // namespace sleigh
