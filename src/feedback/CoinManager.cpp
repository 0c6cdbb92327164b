#include "feedback/CoinManager.h"

#include "feedback/CoinFeedback.h"
#include "platform/content/TypeBuilder.h"

namespace sleigh {

void CoinManager::EarnCoins(int coinIncrease) {
    // Listeners run first, so a listener reading the balance sees it as it was before this change.
    onCoinChange.Call();
    coinCurrency.SetValue(coinCurrency.Value() + coinIncrease);
}

void CoinManager::SpendCoins(int coinDecrease) {
    onCoinChange.Call();
    coinCurrency.SetValue(coinCurrency.Value() - coinDecrease);
}

void CoinManager::EarnCoinFromPosition(int quantity, Vec3 position, bool isWorldPosition) {
    CoinFeedback::Instance().Unwrap().EarnCoinFromPosition(quantity, position, isWorldPosition);
}

void CoinManager::Describe(TypeBuilder& t) {
    // Operations are looked up by name alone, so the fixed-amount variants get their own names.
    t.Operation("EarnCoins", static_cast<void (CoinManager::*)(int)>(&CoinManager::EarnCoins))
        .Operation("SpendCoins", static_cast<void (CoinManager::*)(int)>(&CoinManager::SpendCoins))
        .Operation("EarnCoins500", &CoinManager::EarnCoins500)
        .Operation("SpendCoins500", &CoinManager::SpendCoins500)
        .Operation("EarnCoinFromPosition", &CoinManager::EarnCoinFromPosition);
}

}  // namespace sleigh
