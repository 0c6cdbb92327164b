/*
 * Checks the shop from two sides: through the game's own page, where taps buy and choose looks,
 * and through BuyOrChoose called directly in a child process that is killed again and again. Both
 * rest on prefs.json, which holds the coins and the owned items together. The first test reads the
 * effect from labels, the ball's colour and a second game on the same directory; the second reads
 * the raw file after kills and compares it with the progress the child shared.
 */
#include "progress/Shop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "KillHarness.h"
#include "TestSupport.h"
#include "core/FlowHarness.h"
#include "feedback/CoinManager.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/TextLabel.h"
#include "player/Player.h"
#include "player/PlayerController.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

class ShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        sleigh::testing::RemoveTree(_dir);
        std::filesystem::create_directories(_dir);
        Preferences prefs(_dir / "prefs.json");
        // 150 lies between the two prices tried below: too little for the 200 coin sleigh, enough
        // for the 100 coin ball, which leaves 50.
        prefs.SetInt("COINS", 150);  // what the first three levels pay
        prefs.Flush();
    }
    void TearDown() override { sleigh::testing::RemoveTree(_dir); }
    EngineConfig Config() const {
        EngineConfig config;
        config.dataDir = _dir;
        return config;
    }
    static void TapItem(FlowHarness& game, int item) {
        TapOn(game, "ShopCanvas/Shop/Item" + std::to_string(item));
    }
    static void TapOn(FlowHarness& game, const std::string& path) {
        SceneObject& target = game.Find(path);
        const Canvas* canvas = FlowHarness::CanvasOf(target);
        game.TapAt(canvas->CanvasToScreen(target.GetComponent<UiRect>()->Rect().Center()));
    }
    static Rgba BallColor(FlowHarness& game) {
        const Player* player = PlayerController::instance->currentPlayer.Get();
        return game.Get<MeshRenderer>(player->Owner().Path() + "/Ball").GetMaterial().BaseColor();
    }

    std::filesystem::path _dir = testing::TempPath("shop-test");
};

TEST_F(ShopTest, BuyChooseAndAfterARestartTheLookIsStillChosen) {
    // Declared outside the block because it has to outlive the first game, which must be gone
    // before the second one opens the same directory.
    Rgba red;
    {
        FlowHarness game(true, Config());
        const Rgba shipped = BallColor(game);
        TapOn(game, "Main/Canvas/Menu/ShopButton");
        const Shop& shop = game.Get<Shop>("ShopCanvas/Shop");
        // The item arrays count from 0 and the page's objects from 1, so entry 0 is Item1. It has
        // to be a ball look, or BallColor would not show the purchase.
        ASSERT_EQ(shop.itemParts[0], "ball");
        red = shop.itemColors[0];
        EXPECT_EQ(game.Get<TextLabel>("ShopCanvas/Shop/Item1/Price").text, "100 COINS");
        TapItem(game, 4);  // the blue sleigh: 200 coins
        EXPECT_EQ(CoinManager::Instance().Balance(), 150) << "too few coins: refused";
        EXPECT_FALSE(Shop::Owns(game.engine.Prefs(), "BLUE SLEIGH"));
        EXPECT_EQ(game.Get<TextLabel>("ShopCanvas/Shop/Message").text, "NOT ENOUGH COINS");
        TapItem(game, 1);  // the red ball: 100 coins
        EXPECT_EQ(CoinManager::Instance().Balance(), 50);
        EXPECT_EQ(game.Get<TextLabel>("ShopCanvas/Shop/Item1/Price").text, "CHOSEN");
        // A new Preferences object reads the file itself, so this sees what was saved and not what
        // the running game holds in memory.
        EXPECT_EQ(Preferences(_dir / "prefs.json").GetInt("COINS"), 50) << "written at once";
        game.Frames(2);
        EXPECT_EQ(BallColor(game), red);
        EXPECT_NE(BallColor(game), shipped);
        TapItem(game, 1);
        EXPECT_EQ(CoinManager::Instance().Balance(), 50) << "choosing an owned look costs nothing";
        EXPECT_EQ(shop.itemPrices[0], 100) << "prices come from the content";
    }
    FlowHarness again(true, Config());
    again.Frames(2);
    EXPECT_EQ(BallColor(again), red) << "the chosen look survives a restart";
    EXPECT_EQ(CoinManager::Instance().Balance(), 50);
}

/// What the buying child shows the parent.
struct BuyProgress {
    testing::ChildFlags flags;
    std::atomic<int> bought{0};  ///< purchases whose save returned
};

// At 1 coin each, all 5000 items cost 5000 coins and leave 95000, so a purchase never fails for
// lack of coins.
constexpr int kStartCoins = 100000;
constexpr int kItems = 5000;

/// The child: buys item after item (1 coin each) until killed.
[[noreturn]] void BuyUntilKilled(const std::filesystem::path& file, BuyProgress& progress) {
    Log::SetSink([](LogLevel, std::string_view) {});
    Preferences prefs(file);
    Shop shop;
    for (int i = 0; i < kItems; ++i) {
        shop.itemNames.push_back("I" + std::to_string(i));
        shop.itemParts.push_back("ball");
        shop.itemColors.push_back(Rgba{});
        shop.itemPrices.push_back(1);
    }
    // Each new child goes on where the file stands. Items are bought in order, so the first one
    // not owned is the next to buy, and a purchase saved just before a kill is counted here even
    // if bought was not yet raised.
    int next = 0;
    while (next < kItems && Shop::Owns(prefs, shop.itemNames[static_cast<size_t>(next)])) ++next;
    progress.bought = next;
    progress.flags.started = 1;
    for (; next < kItems; ++next) {
        progress.flags.busy = 1;
        if (shop.BuyOrChoose(prefs, next) != Shop::Outcome::BOUGHT) std::_Exit(3);
        progress.flags.busy = 0;
        // Raised only after the purchase has returned. A kill just before this line leaves one
        // more item owned than counted, which the check for lost purchases allows.
        progress.bought = next + 1;
    }
    std::_Exit(0);
}

// A purchase killed at any instant: the coins and the item go together, so the balance and the items
// owned always add up to what the player had, the balance never goes below 0, and the file reads.
TEST(ShopKillTest, PurchasesKilledAtAnyInstantNeverLoseOrDoubleAnything) {
    constexpr int kKills = 200;
    const auto dir = std::filesystem::temp_directory_path() / ("shop-kill-test-" + std::to_string(getpid()));
    sleigh::testing::RemoveTree(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "prefs.json";
    {
        Preferences prefs(file);
        prefs.SetInt("COINS", kStartCoins);
        prefs.Flush();
    }
    testing::Shared<BuyProgress> progress;
    int unreadable = 0, unbalanced = 0, lost = 0;
    const int insideABuy = testing::KillRepeatedly(
        kKills, 4, 3000, progress->flags, [&] { BuyUntilKilled(file, *progress); },
        [&] {
            std::ifstream in(file);
            // With exceptions turned off, text that does not parse gives a discarded value. A
            // missing or empty file ends up there too and counts as unreadable.
            const nlohmann::json stored = nlohmann::json::parse(in, nullptr, false);
            if (stored.is_discarded() || !stored.is_object()) {
                ++unreadable;
                return;
            }
            int owned = 0;
            for (const auto& [key, value] : stored.items())
                owned += key.rfind("OwnedI", 0) == 0 && value == 1;
            const int coins = stored.value("COINS", -1);
            // After 37 purchases the file must hold 99963 coins and 37 items. Coins saved without
            // the item would give 99962 + 37 = 99999, and the item without the coins 99963 + 38 =
            // 100001. A missing balance reads as -1 and also counts.
            unbalanced += coins < 0 || coins + owned != kStartCoins;
            lost += owned < progress->bought.load();
        });
    EXPECT_EQ(unreadable, 0);
    EXPECT_EQ(unbalanced, 0) << "coins and items always add up";
    EXPECT_EQ(lost, 0) << "a purchase that returned is kept";
    // Kills that fall between purchases prove little, so at least 100 of the 200 must land inside
    // one.
    EXPECT_GE(insideABuy, kKills / 2) << insideABuy << " of " << kKills << " kills came during a purchase";
    sleigh::testing::RemoveTree(dir);
}

}  // namespace
}  // namespace sleigh
