/*
 * Sells looks for coins and remembers which one is chosen for a part, with the preferences as the
 * store for balance, ownership and choice. A tap reaches Choose, which lets BuyOrChoose change the
 * preferences, reports a purchase to the coin counter and redraws the slots through Refresh.
 * Ownership is stored under the item's name but the choice as its index in the content lists, so
 * ChosenColor checks that index against the part and the ownership before it gives a colour.
 */
#include "progress/Shop.h"

#include <algorithm>

#include "feedback/CoinManager.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace sleigh {

namespace {

constexpr const char* kCoinsKey = "COINS";

std::string OwnedKey(const std::string& name) { return "Owned" + name; }
std::string LookKey(const std::string& part) { return "Look" + part; }

TextLabel* SlotLabel(SceneObject& slot, const char* name) {
    for (const auto& child : slot.Children())
        if (child->name == name) return child->GetComponent<TextLabel>();
    return nullptr;
}

}  // namespace

Ref<Shop> Shop::instance;

void Shop::Created() {
    UiWindow::Created();
    instance = this;
}

int Shop::ItemCount() const {
    // The shortest list counts, so an index below this is valid in the four lists: with 5 names
    // and 4 prices, 4 items are on sale.
    return static_cast<int>(
        std::min({itemNames.size(), itemParts.size(), itemColors.size(), itemPrices.size()}));
}

void Shop::Open() {
    Show();
    if (TextLabel* label = messageLabel.Get()) label->SetText("");
    Refresh();
}

Shop::Outcome Shop::BuyOrChoose(Preferences& prefs, int index) const {
    if (index < 0 || index >= ItemCount()) return Outcome::NO_SUCH_ITEM;
    const std::string& name = itemNames[static_cast<size_t>(index)];
    const std::string& part = itemParts[static_cast<size_t>(index)];
    // Ownership is tested before the price, so choosing an owned item again costs nothing.
    if (Owns(prefs, name)) {
        prefs.SetInt(LookKey(part), index);
        return Outcome::CHOSEN;
    }
    // A negative price counts as 0; otherwise the subtraction below would add coins.
    const int price = std::max(0, itemPrices[static_cast<size_t>(index)]);
    const int balance = prefs.GetInt(kCoinsKey, 0);
    // Nothing has been written yet at this return. A balance equal to the price is enough: 50
    // coins buy an item at 50 and leave 0.
    if (balance < price) return Outcome::TOO_FEW_COINS;
    // The three values change together and are written at once, in the one atomic save of the store.
    prefs.SetInt(kCoinsKey, balance - price);
    prefs.SetInt(OwnedKey(name), 1);
    prefs.SetInt(LookKey(part), index);
    prefs.Flush();
    return Outcome::BOUGHT;
}

void Shop::Choose(int slot) {
    Engine& engine = Engine::Current();
    const Outcome outcome = BuyOrChoose(engine.Prefs(), slot);
    // The wallet's counter hears of the change as it does of any spend.
    if (outcome == Outcome::BOUGHT) CoinManager::Instance().onCoinChange.Call();
    if (TextLabel* label = messageLabel.Get())
        label->SetText(outcome == Outcome::TOO_FEW_COINS ? "NOT ENOUGH COINS" : "");
    Refresh();
}

int Shop::ChosenFor(const Preferences& prefs, const std::string& part) {
    // -1 is no valid index, so a part without a choice cannot be mistaken for one that chose item
    // 0.
    return prefs.GetInt(LookKey(part), -1);
}

bool Shop::Owns(const Preferences& prefs, const std::string& name) {
    return prefs.GetInt(OwnedKey(name), 0) == 1;
}

bool Shop::ChosenColor(const std::string& part, Rgba& out) const {
    const Preferences& prefs = Engine::Current().Prefs();
    const int chosen = ChosenFor(prefs, part);
    // The bounds come first because the index is used on the lists right after. A saved index can
    // point at another item once the lists are reordered; if that item is for a different part or
    // is not owned, the result is false and out stays untouched.
    if (chosen < 0 || chosen >= ItemCount() || itemParts[static_cast<size_t>(chosen)] != part ||
        !Owns(prefs, itemNames[static_cast<size_t>(chosen)]))
        return false;
    out = itemColors[static_cast<size_t>(chosen)];
    return true;
}

void Shop::Refresh() {
    const Preferences& prefs = Engine::Current().Prefs();
    for (size_t i = 0; i < slots.size(); ++i) {
        SceneObject* slot = slots[i].Get();
        if (!slot) continue;
        const bool item = static_cast<int>(i) < ItemCount();
        slot->SetActive(item);
        if (!item) continue;
        const std::string& name = itemNames[i];
        std::string state = std::to_string(itemPrices[i]) + " COINS";
        // The choice is kept per part, so a ball and a sleigh can both read CHOSEN at once.
        if (Owns(prefs, name))
            state = ChosenFor(prefs, itemParts[i]) == static_cast<int>(i) ? "CHOSEN" : "OWNED";
        if (TextLabel* label = SlotLabel(*slot, "Label")) label->SetText(name);
        if (TextLabel* label = SlotLabel(*slot, "Price")) label->SetText(state);
    }
}

void Shop::Describe(TypeBuilder& t) {
    UiWindow::Describe(t);
    t.Field("itemNames", &Shop::itemNames)
        .Field("itemParts", &Shop::itemParts)
        .Field("itemColors", &Shop::itemColors)
        .Field("itemPrices", &Shop::itemPrices)
        .Field("slots", &Shop::slots)
        .Field("messageLabel", &Shop::messageLabel)
        .Operation("Open", &Shop::Open)
        .Operation("Choose", &Shop::Choose)
        .Operation("Close", &Shop::Close);
}

}  // namespace sleigh
