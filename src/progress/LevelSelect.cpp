/*
 * Drives a paged menu window in which the player picks a won level, or the next one, to play. The
 * stored level counter decides through Playable how many levels are offered; the page index and
 * the slot list turn a button into a level number counted from 0. Open, NextPage and PreviousPage
 * set the page and then call Refresh, which redraws the slots, while Choose lays the picked level
 * over the stored counter and hands over to MenuScreen.
 */
#include "progress/LevelSelect.h"

#include <algorithm>
#include <string>

#include "core/DailyCourse.h"
#include "core/LevelManager.h"
#include "core/SceneController.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/TextLabel.h"
#include "progress/BestRuns.h"
#include "ui/MenuScreen.h"

namespace sleigh {

namespace {

/// The slot's "Label" and "Stars" labels, in hierarchy order.
void SlotLabels(SceneObject& slot, TextLabel*& number, TextLabel*& stars) {
    number = stars = nullptr;
    for (const auto& child : slot.Children()) {
        if (child->name == "Label") number = child->GetComponent<TextLabel>();
        if (child->name == "Stars") stars = child->GetComponent<TextLabel>();
    }
}

}  // namespace

Ref<LevelSelect> LevelSelect::instance;

void LevelSelect::Created() {
    UiWindow::Created();
    instance = this;
}

int LevelSelect::Playable() {
    // The stored counter, not a replay's overlay: the player's place is the furthest level reached.
    const Preferences& prefs = Engine::Current().Prefs();
    const int stored = prefs.GetStoredInt(LevelManager::Instance().persistentLevel.Key(), 0);
    // A stored 0 gives 1 and a stored 5 gives 6, that is levels 0 to 5. The cap at 2^30 keeps the
    // + 1 from overflowing an int.
    return stored < 0 ? 1 : std::min(stored, (1 << 30)) + 1;
}

int LevelSelect::StarsOf(int level) {
    // The last playable level is the one still to win, hence the - 1: with 5 stored, levels 0 to 4
    // have stars and level 5 gives 0.
    if (level < 0 || level >= Playable() - 1 || !SceneController::instance) return 0;
    const LevelBest best = BestRuns::StoredBest(SceneController::instance->GetSceneIndexFromLevel(level));
    const BestRuns* runs = BestRuns::instance.Get();
    return best.Exists() && runs ? runs->StarsFor(best.herd) : 1;
}

void LevelSelect::Open() {
    if (SlotCount() == 0) return;
    // With 6 slots and 13 stored, Playable() is 14 and 13 / 6 gives page 2, which holds levels 12
    // to 17. The test above keeps the divisor from being zero.
    _page = (Playable() - 1) / SlotCount();
    Show();
    Refresh();
}

void LevelSelect::Choose(int slot) {
    if (slot < 0 || slot >= SlotCount()) return;
    const int level = _page * SlotCount() + slot;
    if (level >= Playable()) return;
    // Playable() reads the stored value, so this overlay does not shrink the list of levels.
    Engine::Current().Prefs().Overlay(LevelManager::Instance().persistentLevel.Key(), level);
    if (DailyCourse* daily = DailyCourse::instance.Get()) daily->Drop();
    Hide();
    UiWindow::Show<MenuScreen>();  // the menu shows the chosen level and loads it behind
}

void LevelSelect::NextPage() {
    // With 6 slots and 12 playable levels page 1 is the last, as 2 * 6 is not below 12.
    if ((_page + 1) * SlotCount() >= Playable()) return;
    ++_page;
    Refresh();
}

void LevelSelect::PreviousPage() {
    if (_page == 0) return;
    --_page;
    Refresh();
}

void LevelSelect::Refresh() {
    const int playable = Playable();
    for (int i = 0; i < SlotCount(); ++i) {
        SceneObject* slot = slots[static_cast<size_t>(i)].Get();
        if (!slot) continue;
        const int level = _page * SlotCount() + i;
        slot->SetActive(level < playable);
        if (level >= playable) continue;
        TextLabel *number = nullptr, *stars = nullptr;
        SlotLabels(*slot, number, stars);
        if (number) number->SetText(std::to_string(level + 1));
        if (stars) stars->SetText(std::string(static_cast<size_t>(StarsOf(level)), '*'));
    }
    if (TextLabel* label = pageLabel.Get()) {
        const int first = _page * SlotCount() + 1;
        // On page 2 with 6 slots and 14 playable levels the label reads 13-14, not 13-18.
        const int last = std::min(playable, first + SlotCount() - 1);
        label->SetText("LEVELS " + std::to_string(first) + "-" + std::to_string(last));
    }
}

void LevelSelect::Describe(TypeBuilder& t) {
    UiWindow::Describe(t);
    t.Field("slots", &LevelSelect::slots)
        .Field("pageLabel", &LevelSelect::pageLabel)
        .Operation("Open", &LevelSelect::Open)
        .Operation("Choose", &LevelSelect::Choose)
        .Operation("NextPage", &LevelSelect::NextPage)
        .Operation("PreviousPage", &LevelSelect::PreviousPage)
        .Operation("Close", &LevelSelect::Close);
}

}  // namespace sleigh
