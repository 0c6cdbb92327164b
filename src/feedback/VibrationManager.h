#pragma once
#include "core/Manager.h"

namespace sleigh {

class TypeBuilder;

/// The single haptics front, with the player's on/off switch (kept in memory only).
class VibrationManager : public Manager<VibrationManager> {
public:
    bool useVibration = true;  ///< when false every request is ignored

    void SmallVibration();   ///< light impact
    void MediumVibration();  ///< medium impact
    void StrongVibration();  ///< heavy impact
    void Victory();          ///< success
    void Fail();             ///< failure
    void ToggleVibration();

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
