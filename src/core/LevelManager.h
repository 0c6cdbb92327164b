#pragma once
#include <string>

#include "core/Manager.h"
#include "platform/core/CallbackList.h"
#include "platform/core/Preferences.h"

namespace sleigh {

class TypeBuilder;

/// Keeps the persisted level number (counted from 0), advances it after a won level and formats it.
class LevelManager : public Manager<LevelManager> {
public:
    PersistentInt persistentLevel{"Level", 0};  ///< preferences key "Level"
    CallbackList<> onIncreaseLevel;             ///< called after each advance

    void Created() override;
    /// The stored level number.
    int Level() const { return persistentLevel.Value(); }
    /// Stores the higher of the stored level and Level + 1 (a run started at an earlier level goes on
    /// with Level + 1 without lowering the stored one), then calls onIncreaseLevel.
    void NextLevel();
    /// Level + 1 in decimal: the number shown to the player.
    std::string GetLevelText() const;

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
