#include "feedback/CoinManager.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "feedback/CoinFeedback.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Log.h"

namespace sleigh {

namespace {

/// The balance after a change, held at the ends of the 32-bit range instead of wrapping round.
int ChangedBalance(int balance, int64_t change) {
    const int64_t wanted = balance + change;
    const int64_t kept = std::clamp<int64_t>(wanted, INT32_MIN, INT32_MAX);
    if (kept != wanted)
        Log::Warning("coin balance " + std::to_string(balance) + (change < 0 ? " - " : " + ") +
                     std::to_string(change < 0 ? -change : change) + " is out of range: kept at " +
                     std::to_string(kept));
    return static_cast<int>(kept);
}

}  // namespace

void CoinManager::EarnCoins(int coinIncrease) {
    // Listeners run first, so a listener reading the balance sees it as it was before this change.
    onCoinChange.Call();
    coinCurrency.SetValue(ChangedBalance(coinCurrency.Value(), coinIncrease));
}

void CoinManager::SpendCoins(int coinDecrease) {
    onCoinChange.Call();
    coinCurrency.SetValue(ChangedBalance(coinCurrency.Value(), -static_cast<int64_t>(coinDecrease)));
}

void CoinManager::EarnCoinFromPosition(int quantity, Vec3 position, bool isWorldPosition) {
    CoinFeedback::Instance().Unwrap().EarnCoinFromPosition(quantity, position, isWorldPosition);
}

void CoinManager::Describe(TypeBuilder& t) {
    // The fixed-amount variants answer to the same names called without an amount, and to the older
    // names that say the amount.
    t.Operation("EarnCoins", static_cast<void (CoinManager::*)(int)>(&CoinManager::EarnCoins))
        .Operation("SpendCoins", static_cast<void (CoinManager::*)(int)>(&CoinManager::SpendCoins))
        .Operation("EarnCoins", static_cast<void (CoinManager::*)()>(&CoinManager::EarnCoins))
        .Operation("SpendCoins", static_cast<void (CoinManager::*)()>(&CoinManager::SpendCoins))
        .Operation("EarnCoins500", &CoinManager::EarnCoins500)
        .Operation("SpendCoins500", &CoinManager::SpendCoins500)
        .Operation("EarnCoinFromPosition", &CoinManager::EarnCoinFromPosition);
}

}  // namespace sleigh
