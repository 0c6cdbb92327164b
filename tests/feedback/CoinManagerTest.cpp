/*
 * Checks the wallet, whose balance is an integer kept in the preferences under COINS. A change
 * runs the listeners first and stores the new value afterwards, so a listener still reads the old
 * balance. Tests seed the balance by writing the key directly, then change it through methods,
 * through the registry by name, or through buttons built from content.
 */
#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameRig.h"
#include "feedback/CoinManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Errors.h"
#include "platform/core/Preferences.h"
#include "platform/ui/Button.h"

namespace sleigh {
namespace {

class CoinManagerTest : public testing::GameTest {
protected:
    // Looked up on every call and not kept, because creating another wallet replaces the instance.
    CoinManager& Wallet() { return CoinManager::Instance(); }
};

TEST_F(CoinManagerTest, FirstRunBalanceIsZero) {
    EXPECT_EQ(Wallet().Balance(), 0);
    // Reading the balance must not write it, so the key is still absent after the line above.
    EXPECT_FALSE(engine.Prefs().HasKey("COINS"));
}

// One named operation as content would call it: operation is the registry name and args become its
// JSON argument list.
struct WalletCase {
    const char* name;
    int start;
    const char* operation;
    std::vector<int> args;
    int expected;
};

TEST_F(CoinManagerTest, AuthoredOperationsChangeTheStoredBalance) {
    const WalletCase cases[] = {
        {"earn", 5, "EarnCoins", {10}, 15},
        {"spend below zero", 120, "SpendCoins500", {}, -380},
        {"earn fixed amount", 0, "EarnCoins500", {}, 500},
        {"negative earn lowers", 7, "EarnCoins", {-9}, -2},
        {"negative spend raises", 7, "SpendCoins", {-3}, 10},
    };
    for (const WalletCase& c : cases) {
        engine.Prefs().SetInt("COINS", c.start);
        // An empty vector becomes an empty JSON array, which is how the fixed-amount commands are
        // called without arguments.
        const nlohmann::json args = c.args;
        engine.Registry().Call(Wallet(), c.operation, &args);
        EXPECT_EQ(engine.Prefs().GetInt("COINS"), c.expected) << c.name;
    }
}

TEST_F(CoinManagerTest, ListenersRunBeforeTheStoreInRegistrationOrder) {
    engine.Prefs().SetInt("COINS", 5);
    std::vector<int> seen;
    // Only the addresses matter: each identifies one registration.
    int firstKey = 0, secondKey = 0;
    Wallet().onCoinChange.Register(&firstKey, [&] { seen.push_back(Wallet().Balance()); });
    // The minus sign tells the second listener's entries from the first's.
    Wallet().onCoinChange.Register(&secondKey, [&] { seen.push_back(-Wallet().Balance()); });

    Wallet().EarnCoins(10);
    Wallet().SpendCoins(4);

    // Both listeners see 5 during the earn and 15 during the spend, each time the balance before
    // the change. The stored result is 5 + 10 - 4 = 11.
    EXPECT_EQ(seen, (std::vector<int>{5, -5, 15, -15}));
    EXPECT_EQ(Wallet().Balance(), 11);
}

TEST_F(CoinManagerTest, AFailingListenerDoesNotStopTheChange) {
    int key = 0;
    // The exception is caught and logged during the change, so the credit below is still stored.
    Wallet().onCoinChange.Register(&key, [] { throw IndexOutOfRange("listener"); });
    LogCapture log;
    Wallet().EarnCoins(3);
    EXPECT_EQ(Wallet().Balance(), 3);
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(CoinManagerTest, AwardWithoutFlyingCoinsFailsAndCreditsNothing) {
    engine.Prefs().SetInt("COINS", 40);
    // There is no coin feedback in this scene, so the award throws to its caller before it touches
    // the balance.
    EXPECT_THROW(Wallet().EarnCoinFromPosition(10, {}, false), NullReference);
    EXPECT_EQ(Wallet().Balance(), 40);
}

// The balance is a 32-bit integer: a change past its ends stops at the end, and the log says so.
TEST_F(CoinManagerTest, ChangesPastTheIntegerLimitsSaturateAndAreLogged) {
    struct Case {
        int start;
        bool earn;
        int amount;
        int expected;
    };
    // The last two rows pass by a single step: -1 + INT_MIN lies one below the lower end, and 0 -
    // INT_MIN is 2147483648, one above INT_MAX.
    const Case cases[] = {
        {INT_MAX - 5, true, 10, INT_MAX},
        {INT_MIN + 5, false, 10, INT_MIN},
        {-1, true, INT_MIN, INT_MIN},
        {0, false, INT_MIN, INT_MAX},
    };
    for (const Case& c : cases) {
        engine.Prefs().SetInt("COINS", c.start);
        LogCapture log;
        c.earn ? Wallet().EarnCoins(c.amount) : Wallet().SpendCoins(c.amount);
        EXPECT_EQ(Wallet().Balance(), c.expected) << c.start << (c.earn ? " + " : " - ") << c.amount;
        EXPECT_FALSE(log.Text().empty()) << c.start;
    }
}

// A level author binds the fixed-amount commands by the names the wallet gives them, with no arguments.
TEST_F(CoinManagerTest, TheFixedAmountCommandsAreBoundFromContentByTheirNames) {
    // Earn and EarnTen call the same name. Without args it means the fixed 500, and with [10] it
    // earns ten.
    const char* scene = R"({"objects": [
      {"name": "Wallet", "components": [{"type": "CoinManager"}]},
      {"name": "Earn", "components": [
        {"type": "Button", "onClick": [{"target": "Wallet", "call": "EarnCoins"}]}]},
      {"name": "Spend", "components": [
        {"type": "Button", "onClick": [{"target": "Wallet", "call": "SpendCoins"}]}]},
      {"name": "EarnTen", "components": [
        {"type": "Button", "onClick": [{"target": "Wallet", "call": "EarnCoins", "args": [10]}]}]}]})";
    AddContent(scene, "wallet-test");
    LogCapture log;
    for (const char* control : {"Earn", "Earn", "Spend", "EarnTen"})
        engine.FindObject(control)->GetComponent<Button>()->Click();
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
    // 500 + 500 - 500 + 10.
    EXPECT_EQ(Wallet().Balance(), 510);
}

TEST_F(CoinManagerTest, TheLastWalletCreatedIsTheInstanceAndSharesTheBalance) {
    Wallet().EarnCoins(25);
    CoinManager& second = engine.CreateObject("Second").AddComponent<CoinManager>();
    EXPECT_EQ(&Wallet(), &second);
    // The balance lives in the preferences and not in the component, so a new wallet reads what
    // the first one stored.
    EXPECT_EQ(second.Balance(), 25);
}

}  // namespace
}  // namespace sleigh
