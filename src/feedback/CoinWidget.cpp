/*
 * Redraws the coin counter and restarts its pulse, once on the first frame and again on each
 * callback from the wallet.
 */
#include "feedback/CoinWidget.h"

#include <charconv>

#include "feedback/CoinManager.h"
#include "platform/content/TypeBuilder.h"
#include "platform/tween/TweenPlayer.h"
#include "platform/ui/TextLabel.h"

namespace sleigh {

void CoinWidget::FirstFrame() {
    UpdateWidget();
    CoinManager::Instance().onCoinChange.Register(this, &CoinWidget::UpdateWidget, "CoinWidget.UpdateWidget");
}

void CoinWidget::UpdateWidget() {
    TweenPlayer& pulse = *scaleAnimation;
    pulse.PlayAt(0.0f);
    pulse.Play();
    // Written into the label's own buffer: refreshes come once per arriving coin and must not allocate.
    char digits[16];
    // to_chars writes no terminator, so the returned end pointer bounds the text. The longest
    // balance, -2147483648, takes 11 of the 16 characters.
    const auto end = std::to_chars(digits, digits + sizeof(digits), CoinManager::Instance().Balance()).ptr;
    coinText->text.assign(digits, end);
}

void CoinWidget::Describe(TypeBuilder& t) {
    t.Field("coinText", &CoinWidget::coinText)
        .Field("scaleAnimation", &CoinWidget::scaleAnimation)
        .Operation("UpdateWidget", &CoinWidget::UpdateWidget);
}

}  // namespace sleigh
