/*
 * Runs bursts of flying coins frame by frame and checks what reaches the wallet, which pooled
 * images are in flight and where each one ends up. The scene is generated as JSON, and its first
 * frame has to run before a burst, because that is when the pool is built. A request enters
 * through the wallet or goes straight to the coin feedback, takes free images at once, and is
 * credited as the flights end. Tests that loop over cases build a separate rig for each case, so
 * balance and pool start fresh.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRig.h"
#include "feedback/CoinFeedback.h"
#include "feedback/CoinManager.h"
#include "feedback/CoinWidget.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace sleigh {
namespace {

using testing::GameRig;
using testing::kFrame;

// Rises from 0 to 1 over the flight, which brings the point a coin chases onto the target. The
// single-key curve used further down stays at 0 and never does.
constexpr const char* kRisingCurve = "[[0, 0, 0, 2], [1, 1, 0, 0]]";
// Must match the anchoredPosition of both Counter and Target in SceneText, since the tests compare
// it with the local positions of the coins.
const Vec3 kTarget{400.0f, 800.0f, 0.0f};

// A canvas with the counter, a full-canvas container holding the template coin and the target, the
// flying coins, and a camera at the origin looking along +z.
std::string SceneText(int quantity, const std::string& curve, bool withWidget = true) {
    // The fragment carries its own leading comma, so leaving it out still gives valid JSON and
    // simply leaves the coinWidget reference unset.
    const std::string widget = withWidget ? R"(, "coinWidget": "Canvas/Counter")" : "";
    // The curve is spliced in as raw JSON, without quotes, so callers must pass a complete array.
    return R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiRect"}], "children": [
        {"name": "Counter", "components": [{"type": "UiRect", "anchoredPosition": [400, 800]},
            {"type": "CoinWidget", "coinText": "Canvas/Counter/Amount", "scaleAnimation": "Canvas/Counter"},
            {"type": "TweenPlayer", "tweens": [{"kind": "Scale", "from": [1.2, 1.2, 1.2], "to": [1, 1, 1]}]}],
         "children": [{"name": "Amount", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]}]},
        {"name": "Flying", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                           "sizeDelta": [0, 0]}],
         "children": [
           {"name": "Coin", "components": [{"type": "UiRect", "sizeDelta": [60, 60]},
                                           {"type": "Image", "sprite": "coin"}]},
           {"name": "Target", "components": [{"type": "UiRect", "anchoredPosition": [400, 800]}]}]},
        {"name": "Feedback", "components": [{"type": "CoinFeedback", "canvas": "Canvas",
            "entryTemplate": "Canvas/Flying/Coin", "finalLocation": "Canvas/Flying/Target", "quantity": )" +
           std::to_string(quantity) + R"(, "curve": )" + curve + widget + R"(}]}]},
      {"name": "Camera", "components": [{"type": "Camera"}]}]})";
}

// Tests with one scene use the inherited engine. Balance and counter text are looked up on each
// call, so they show the state after the latest frame.
class CoinFeedbackTest : public testing::GameTest {
protected:
    /// Loads the scene and runs the first frame, which builds the pool.
    CoinFeedback& Load(int quantity, const std::string& curve = kRisingCurve, bool withWidget = true) {
        AddContent(SceneText(quantity, curve, withWidget), "coins-test");
        engine.RunFrame(kFrame);
        return Get<CoinFeedback>("Canvas/Feedback");
    }
    int Balance() { return CoinManager::Instance().Balance(); }
    std::string CounterText() {
        return engine.FindObject("Canvas/Counter/Amount")->GetComponent<TextLabel>()->Text();
    }
};

// An award is called from gameplay code (a victory control); a burst that cannot find where the coins
// go is logged as the burst's own error and ends there.
TEST_F(CoinFeedbackTest, AMissingTargetIsLoggedAndNotPassedToTheCaller) {
    CoinFeedback& feedback = Load(5);
    // Cleared only after Load, so the pool is already built and the burst itself is what fails.
    feedback.finalLocation.Reset();
    LogCapture log;
    EXPECT_NO_THROW(CoinManager::Instance().EarnCoinFromPosition(3, {}, false));
    EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
    // Three coins would all have landed by frame 36 (30 + 3 * 2), so a late credit would show up
    // within these 60 frames.
    engine.RunFrames(60, kFrame);
    EXPECT_EQ(Balance(), 0);
}

TEST_F(CoinFeedbackTest, PoolIsMadeOnceUnderTheTemplatesParentAndStartsIdle) {
    CoinFeedback& feedback = Load(20);
    SceneObject& container = *engine.FindObject("Canvas/Flying");
    EXPECT_EQ(feedback.PoolSize(), 20);
    // 20 pooled images plus the template and the target, which share the same parent.
    EXPECT_EQ(container.Children().size(), 22u);
    EXPECT_FALSE(engine.FindObject("Canvas/Flying/Coin")->ActiveSelf());
    for (int i = 0; i < 20; ++i) {
        SceneNode& entry = *feedback.Entry(i);
        EXPECT_FALSE(entry.Owner().ActiveSelf());
        EXPECT_EQ(entry.Parent(), &container.Node());
    }
    // Uses the whole pool. The last image flies 0.5 + 0.05 * 19 = 1.45 seconds, or 87 frames, so
    // 120 frames see the burst through to its end.
    feedback.GetCoinFromPosition(20, {});
    engine.RunFrames(120, kFrame);
    EXPECT_EQ(container.Children().size(), 22u);  // bursts reuse the pool
}

// One row of the burst table. Entry r of busyAfter belongs to entry r of requests, so the two
// lists must have the same length.
struct BurstCase {
    const char* name;
    int pool;
    std::vector<int> requests;   ///< a few frames apart
    std::vector<int> busyAfter;  ///< images in flight after each request
    int credited;
};

TEST_F(CoinFeedbackTest, CreditsEveryCoinAskedForWhateverImagesAreFree) {
    // Credit follows the request and not the images. With 15 already flying, a request for 50
    // finds 5 free images, which makes 20 busy, yet the balance ends at 15 + 50 = 65. Zero and
    // negative requests take no image and change nothing.
    const BurstCase cases[] = {
        {"request above the pool", 20, {50}, {20}, 50},
        {"empty pool", 0, {5}, {0}, 5},
        {"15 of 20 still flying", 20, {15, 50}, {15, 20}, 65},
        {"all 20 still flying", 20, {20, 7}, {20, 20}, 27},
        {"zero and negative requests", 20, {0, -4}, {0, 0}, 0},
        {"plain request", 20, {3}, {3}, 3},
    };
    for (const BurstCase& c : cases) {
        GameRig rig;
        Engine& local = rig.engine;
        rig.AddContent(SceneText(c.pool, kRisingCurve), "coins-test");
        local.RunFrame(kFrame);
        // Fetched after the rig has run its frame, so the instance is the one from this case's
        // scene.
        CoinFeedback& feedback = CoinFeedback::Instance().Unwrap();
        for (size_t r = 0; r < c.requests.size(); ++r) {
            CoinManager::Instance().EarnCoinFromPosition(c.requests[r], {}, false);
            // Checked before another frame runs, so images have to be taken during the call
            // itself.
            EXPECT_EQ(feedback.BusyCount(), c.busyAfter[r]) << c.name << " request " << r;
            // Five frames are far fewer than the 30 of the shortest flight, so nothing lands
            // between two requests and the first burst still holds its images.
            local.RunFrames(5, kFrame);
        }
        local.RunFrames(120, kFrame);
        EXPECT_EQ(CoinManager::Instance().Balance(), c.credited) << c.name;
        EXPECT_EQ(feedback.BusyCount(), 0) << c.name;
    }
}

TEST_F(CoinFeedbackTest, CoinsLandOneAfterAnotherWithTheStagger) {
    CoinFeedback& feedback = Load(20);
    feedback.GetCoinFromPosition(10, {});
    std::vector<int> arrivalFrames;
    for (int frame = 1; frame <= 90; ++frame) {
        const int before = Balance();
        engine.RunFrame(kFrame);
        // Landings are three frames apart, so a frame that credits two coins means the stagger has
        // collapsed.
        ASSERT_LE(Balance() - before, 1) << "two coins in frame " << frame;
        if (Balance() > before) {
            arrivalFrames.push_back(frame);
            // The label must already agree in the frame of the landing, which requires the counter
            // to refresh after the credit is stored.
            EXPECT_EQ(CounterText(), std::to_string(Balance()));
        }
    }
    // Fatal on a mismatch, because the loop below indexes ten arrivals. The last is due at frame
    // 57, well inside the 90 that were run.
    ASSERT_EQ(arrivalFrames.size(), 10u);
    // Coin i flies 0.5 + 0.05 i seconds: 30 + 3 i frames.
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(arrivalFrames[i], 30 + 3 * i, 1) << "coin " << i;
}

TEST_F(CoinFeedbackTest, TimeScaleZeroHoldsTheCoins) {
    CoinFeedback& feedback = Load(20);
    feedback.GetCoinFromPosition(5, {});
    // Ten frames put every coin in the air, with the first landing still 20 frames away.
    engine.RunFrames(10, kFrame);
    Time::SetScale(0.0f);
    // Progress stands still, so each coin settles on the target of its current progress and stays there.
    engine.RunFrames(300, kFrame);
    // Sampled only after the settling frames, so any later difference is movement that stopped
    // time should have prevented.
    std::vector<Vec3> held;
    for (int i = 0; i < 5; ++i) held.push_back(feedback.Entry(i)->LocalPosition());
    engine.RunFrames(300, kFrame);
    for (int i = 0; i < 5; ++i) {
        EXPECT_LT((feedback.Entry(i)->LocalPosition() - held[i]).Length(), 1e-3f) << "coin " << i;
        EXPECT_GT((held[i] - kTarget).Length(), 25.0f) << "coin " << i << " has not reached the counter";
    }
    EXPECT_EQ(Balance(), 0);
    EXPECT_EQ(feedback.BusyCount(), 5);

    Time::SetScale(1.0f);
    // The slowest of the five flies 0.7 seconds, or 42 frames. Ten were spent before the stop, so
    // about 32 remain.
    engine.RunFrames(60, kFrame);
    EXPECT_EQ(Balance(), 5);
}

TEST_F(CoinFeedbackTest, WorldPointAtTheViewCentreStartsAtTheCanvasCentre) {
    CoinFeedback& feedback = Load(20);
    // A point straight ahead of the camera projects to the middle of the view, which is the origin
    // of the full-canvas container. The depth of 10 must not leak into z.
    const Vec3 converted = feedback.ConvertWorldPositionToUIPosition({0.0f, 0.0f, 10.0f});
    EXPECT_NEAR(converted.x, 0.0f, 1e-3f);
    EXPECT_NEAR(converted.y, 0.0f, 1e-3f);
    EXPECT_EQ(converted.z, 0.0f);

    // The final true marks the position as a world point to be converted. The other awards in
    // these tests pass false.
    CoinManager::Instance().EarnCoinFromPosition(1, {0.0f, 0.0f, 10.0f}, true);
    // No frame has run since the award, so this is the starting position. The pool was idle, and
    // the first entry is the one handed out.
    SceneNode& coin = *feedback.Entry(0);
    EXPECT_NEAR(coin.LocalPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(coin.LocalPosition().y, 0.0f, 1e-3f);
    // The drawn rectangle follows the flight.
    const Vec2 anchored = coin.Owner().GetComponent<UiRect>()->anchoredPosition;
    EXPECT_NEAR(anchored.x, 0.0f, 1e-3f);
    EXPECT_NEAR(anchored.y, 0.0f, 1e-3f);
}

// Pairs a curve with whether the images should end up near the counter. The credit is expected in
// both cases.
struct CurveCase {
    const char* curve;
    bool reachesCounter;
};

TEST_F(CoinFeedbackTest, TheCurveDecidesWhetherCoinsReachTheCounter) {
    const CurveCase cases[] = {{kRisingCurve, true}, {"[[0, 0]]", false}};
    for (const CurveCase& c : cases) {
        GameRig rig;
        Engine& local = rig.engine;
        rig.AddContent(SceneText(4, c.curve), "coins-test");
        local.RunFrame(kFrame);
        CoinFeedback& feedback = CoinFeedback::Instance().Unwrap();
        feedback.GetCoinFromPosition(4, {});
        local.RunFrames(90, kFrame);
        // Coins are credited when their flight time ends, wherever the image is, so the flat curve
        // pays out as well.
        EXPECT_EQ(CoinManager::Instance().Balance(), 4) << c.curve;
        for (int i = 0; i < 4; ++i) {
            const Vec3 last = feedback.Entry(i)->LocalPosition();
            if (c.reachesCounter) {
                EXPECT_LT((last - kTarget).Length(), 25.0f) << c.curve << " coin " << i;
            } else {
                // Only the scatter point, within `width` of the start, was chased.
                EXPECT_LE(last.Length(), 300.0f + 1e-3f) << c.curve << " coin " << i;
            }
        }
    }
}

TEST_F(CoinFeedbackTest, AFlightThatFailsOnArrivalKeepsItsImageOutOfThePool) {
    // Without the widget reference, an arrival credits the coin and then fails on the counter
    // refresh, before the image is released.
    CoinFeedback& feedback = Load(2, kRisingCurve, false);
    LogCapture log;
    feedback.GetCoinFromPosition(1, {});
    engine.RunFrames(60, kFrame);
    EXPECT_EQ(Balance(), 1);  // the credit comes before the counter's refresh
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(feedback.Entry(0)->Owner().ActiveSelf());

    feedback.GetCoinFromPosition(2, {});
    // Entry 0 is still held by the failed flight, so a request for two gets only entry 1: one
    // stuck image and one new one.
    EXPECT_EQ(feedback.BusyCount(), 2);  // only the second image was free
}

TEST_F(CoinFeedbackTest, TheCoinsTemplateFliesIntoItsOwnCounter) {
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    engine.CreateObject("Camera").AddComponent<Camera>();
    // The canvas and camera are made by hand, while pool, counter and target come from the
    // template, so its own references and values are what is tested.
    engine.Content().Instantiate(engine.Content().Template("templates/ui/coins.json"), canvas.Node());
    engine.RunFrame(kFrame);
    CoinFeedback& feedback = CoinFeedback::Instance().Unwrap();
    // Fatal on a mismatch, because the last loop indexes twenty entries.
    ASSERT_EQ(feedback.PoolSize(), 20);
    TextLabel& amount = *engine.FindObject("Canvas/Coins/CoinCounter/Amount")->GetComponent<TextLabel>();
    EXPECT_EQ(amount.Text(), "0");

    CoinManager::Instance().EarnCoinFromPosition(50, {}, false);
    engine.RunFrames(120, kFrame);
    EXPECT_EQ(Balance(), 50) << "20 images carry the 50 coins";
    EXPECT_EQ(amount.Text(), "50");
    // The template decides where its counter sits, so the target is computed from the scene and
    // not taken from kTarget.
    const Vec3 target = CoinFeedback::UiLocalPosition(*feedback.finalLocation);
    EXPECT_GT(target.x, 0.0f);  // towards the top right of the canvas
    EXPECT_GT(target.y, 0.0f);
    for (int i = 0; i < 20; ++i) EXPECT_LT((feedback.Entry(i)->LocalPosition() - target).Length(), 25.0f);
}

}  // namespace
}  // namespace sleigh
