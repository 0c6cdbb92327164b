#include "core/LevelManager.h"

#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Preferences.h"

namespace sleigh {

void LevelManager::Created() { Manager<LevelManager>::Created(); }

void LevelManager::NextLevel() {
    persistentLevel.SetValue(Level() + 1);
    // A won level is saved at once, with the coins it brought.
    Engine::Current().Prefs().Flush();
    onIncreaseLevel.Call();
}

std::string LevelManager::GetLevelText() const { return std::to_string(Level() + 1); }

void LevelManager::Describe(TypeBuilder& t) { t.Operation("NextLevel", &LevelManager::NextLevel); }

}  // namespace sleigh
