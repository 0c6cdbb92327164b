#pragma once
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Rgba.h"
#include "ui/UiWindow.h"

namespace sleigh {

class Preferences;
class SceneObject;
class TextLabel;
class TypeBuilder;

/// The shop, over the menu: looks for the ball, the sleigh and the deer, bought with coins and chosen.
/// Item k of the content's lists is `itemNames[k]` for `itemParts[k]` ("ball", "sleigh" or "deer") in
/// `itemColors[k]`, for `itemPrices[k]` coins. A purchase takes the coins and gives the item in one write
/// of the preferences, so a kill at any moment leaves the coins or the item, never neither and never both.
class Shop : public UiWindow {
public:
    static constexpr const char* kParts[] = {"ball", "sleigh", "deer"};

    static Ref<Shop> instance;  ///< the live shop, set in Created
    std::vector<std::string> itemNames;
    std::vector<std::string> itemParts;
    std::vector<Rgba> itemColors;
    std::vector<int> itemPrices;
    std::vector<Ref<SceneObject>> slots;  ///< buttons, one per item, each with a "Label" and a "Price"
    Ref<TextLabel> messageLabel;          ///< says why a tap bought nothing

    void Created() override;
    void Open();
    /// Chooses item `slot` when owned; buys and chooses it when the coins are there; refuses otherwise.
    void Choose(int slot);
    void Close() { Hide(); }

    enum class Outcome { CHOSEN, BOUGHT, TOO_FEW_COINS, NO_SUCH_ITEM };
    /// Buys or chooses item `index` in `prefs`: the coins ("COINS") and the item go in one write.
    Outcome BuyOrChoose(Preferences& prefs, int index) const;
    /// The item chosen for `part` (-1: the look the game ships with).
    static int ChosenFor(const Preferences& prefs, const std::string& part);
    static bool Owns(const Preferences& prefs, const std::string& name);
    /// The colour chosen for `part`, or false for the shipped look.
    bool ChosenColor(const std::string& part, Rgba& out) const;

    static void Describe(TypeBuilder& t);

private:
    void Refresh();
    int ItemCount() const;
};

}  // namespace sleigh
