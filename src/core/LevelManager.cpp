#include "core/LevelManager.h"

#include <algorithm>
#include <limits>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Preferences.h"

namespace sleigh {

void LevelManager::Created() { Manager<LevelManager>::Created(); }

void LevelManager::NextLevel() {
    const int won = Level();
    if (won == std::numeric_limits<int>::max()) return;  // a tampered counter stays where it is
    // Replaying an earlier level never loses the player's place; the run goes on after the level won.
    Preferences& prefs = Engine::Current().Prefs();
    const int stored = prefs.GetStoredInt(persistentLevel.Key(), persistentLevel.Default());
    persistentLevel.SetValue(std::max(stored, won + 1));
    if (won + 1 < stored) prefs.Overlay(persistentLevel.Key(), won + 1);
    // A won level is saved at once, with the coins it brought.
    Engine::Current().Prefs().Flush();
    onIncreaseLevel.Call();
}

std::string LevelManager::GetLevelText() const { return std::to_string(Level() + 1); }

void LevelManager::Describe(TypeBuilder& t) { t.Operation("NextLevel", &LevelManager::NextLevel); }

}  // namespace sleigh
