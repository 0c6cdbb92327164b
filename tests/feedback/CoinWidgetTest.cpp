/*
 * Checks the coin counter, which writes the wallet's balance into a label and restarts a scale
 * pulse on each refresh. It refreshes on its first frame and again whenever the wallet announces a
 * change. That announcement comes before the new balance is stored, so the label lags one change
 * behind until someone calls UpdateWidget afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameRig.h"
#include "feedback/CoinManager.h"
#include "feedback/CoinWidget.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Errors.h"
#include "platform/core/Preferences.h"
#include "platform/tween/TweenPlayer.h"
#include "platform/ui/TextLabel.h"

namespace sleigh {
namespace {

// Returns scene JSON for one counter. The references are paths that start at the root, so the name
// is spliced into them too. The label starts as "?", which shows whether a refresh has happened.
std::string CounterText(const std::string& name) {
    return R"({"objects": [{"name": ")" + name + R"(", "components": [
        {"type": "CoinWidget", "coinText": ")" +
           name + R"(/Amount", "scaleAnimation": ")" + name + R"("},
        {"type": "TweenPlayer", "tweens": [{"kind": "Scale", "from": [1.5, 1.5, 1.5], "to": [1, 1, 1],
                                            "duration": 0.5}]}],
      "children": [{"name": "Amount", "components": [{"type": "TextLabel", "text": "?"}]}]}]})";
}

class CoinWidgetTest : public testing::GameTest {
protected:
    SceneObject& AddCounter(const std::string& name) {
        // The JSON has a single root, which is moved into the active scene. The counter does not
        // refresh until a frame runs.
        auto roots = engine.Content().BuildFromText(CounterText(name), "counter-test");
        return engine.AdoptRoot(engine.ActiveScene(), std::move(roots[0]), true);
    }
    static const std::string& Shown(SceneObject& counter) {
        return counter.GetComponent<CoinWidget>()->coinText->Text();
    }
};

TEST_F(CoinWidgetTest, FirstFrameShowsTheStoredBalance) {
    const int stored[] = {0, 42, -380};
    for (int balance : stored) {
        engine.Prefs().SetInt("COINS", balance);
        // Earlier counters stay in the scene, so the balance is made part of the name to keep the
        // reference paths distinct.
        SceneObject& counter = AddCounter("Counter" + std::to_string(balance));
        Frames(1);
        EXPECT_EQ(Shown(counter), std::to_string(balance));
    }
}

TEST_F(CoinWidgetTest, ChangeCallbackShowsTheBalanceBeforeTheChange) {
    engine.Prefs().SetInt("COINS", 120);
    SceneObject& counter = AddCounter("Counter");
    Frames(1);

    // Without an argument this spends 500, so 120 becomes -380 in the store while the label still
    // shows 120.
    CoinManager::Instance().SpendCoins();
    EXPECT_EQ(Shown(counter), "120");
    EXPECT_EQ(engine.Prefs().GetInt("COINS"), -380);

    counter.GetComponent<CoinWidget>()->UpdateWidget();
    EXPECT_EQ(Shown(counter), "-380");
}

TEST_F(CoinWidgetTest, EveryCounterRefreshesOnEveryChange) {
    SceneObject& first = AddCounter("First");
    SceneObject& second = AddCounter("Second");
    Frames(1);
    CoinManager::Instance().EarnCoins(7);
    // This second change is the one that brings up the 7: after the first, both labels still
    // showed the starting 0.
    CoinManager::Instance().EarnCoins(1234567);
    EXPECT_EQ(Shown(first), "7");
    EXPECT_EQ(Shown(second), "7");
}

TEST_F(CoinWidgetTest, RefreshRestartsThePulseEvenWhileItRuns) {
    SceneObject& counter = AddCounter("Counter");
    // About a sixth of a second into a half-second pulse, so it is clearly under way and not yet
    // finished.
    Frames(10);
    TweenPlayer& pulse = *counter.GetComponent<TweenPlayer>();
    ASSERT_TRUE(pulse.IsPlaying());
    ASSERT_GT(pulse.CurrentTime(), 0.1f);

    counter.GetComponent<CoinWidget>()->UpdateWidget();
    EXPECT_TRUE(pulse.IsPlaying());
    EXPECT_EQ(pulse.CurrentTime(), 0.0f);
    // The starting scale is applied by the restart itself, with no frame in between.
    EXPECT_FLOAT_EQ(counter.Node().LocalScale().x, 1.5f);
}

TEST_F(CoinWidgetTest, MissingReferencesFailTheRefresh) {
    CoinWidget& bare = engine.CreateObject("Bare").AddComponent<CoinWidget>();
    EXPECT_THROW(bare.UpdateWidget(), NullReference);
    SceneObject& counter = AddCounter("Counter");
    CoinWidget& widget = *counter.GetComponent<CoinWidget>();
    widget.scaleAnimation.Reset();
    EXPECT_THROW(widget.UpdateWidget(), NullReference);
    // The label was set but the animation was not, and the text is untouched, so the refresh must
    // fail before it writes anything.
    EXPECT_EQ(widget.coinText->Text(), "?");
}

}  // namespace
}  // namespace sleigh
