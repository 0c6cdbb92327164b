#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sleigh {

class TextLabel;
class TweenPlayer;
class TypeBuilder;

/// The on-screen coin counter: shows the balance and restarts its pulse on every refresh.
class CoinWidget : public Behaviour {
public:
    Ref<TextLabel> coinText;          ///< shows the balance
    Ref<TweenPlayer> scaleAnimation;  ///< the pulse played on each refresh

    /// Shows the stored balance, then listens to the wallet (the callback is never removed).
    void FirstFrame() override;
    /// Restarts the pulse from its beginning, then writes the balance as a plain decimal integer.
    void UpdateWidget();

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
