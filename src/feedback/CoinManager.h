#pragma once
#include "core/Manager.h"
#include "platform/core/CallbackList.h"
#include "platform/core/Preferences.h"
#include "platform/math/Vec3.h"

namespace sleigh {

class TypeBuilder;

/// The coin wallet: one persisted balance and the listeners told of every change.
class CoinManager : public Manager<CoinManager> {
public:
    static constexpr int kFixedAmount = 500;

    CallbackList<> onCoinChange;             ///< called on every earn and spend, before the store
    PersistentInt coinCurrency{"COINS", 0};  ///< the balance, in coins

    /// Calls onCoinChange, then stores balance + coinIncrease (no validation: negative lowers it). A
    /// balance past the 32-bit range stops at its end, with a warning in the log.
    void EarnCoins(int coinIncrease);
    /// Calls onCoinChange, then stores balance - coinDecrease (no overdraw check), held in range the same
    /// way.
    void SpendCoins(int coinDecrease);
    void EarnCoins() { EarnCoins(kFixedAmount); }
    void SpendCoins() { SpendCoins(kFixedAmount); }
    /// Hands the award to the live flying-coin feedback; credits nothing itself.
    void EarnCoinFromPosition(int quantity, Vec3 position, bool isWorldPosition);

    int Balance() const { return coinCurrency.Value(); }

    static void Describe(TypeBuilder& t);

private:
    void EarnCoins500() { EarnCoins(); }
    void SpendCoins500() { SpendCoins(); }
};

}  // namespace sleigh
