#pragma once
#include "core/Manager.h"

namespace sleigh {

class TypeBuilder;

/// Starts the social SDK and sends the level-achieved event.
class FacebookManager : public Manager<FacebookManager> {
public:
    /// Registers, then activates the app (already initialised) or starts the SDK's initialisation.
    void Created() override;
    /// Initialisation ended: activate the app and enable advertiser tracking, or log the failure.
    void InitCallback();
    /// The SDK hid (false) or showed (true) the game: time stands still, then comes back at the scale
    /// it had, with its physics step (TimeManager's HideGame and ShowGame).
    void OnHideGame(bool isGameShown);
    /// "fb_mobile_level_achieved" with {"fb_level": level}, when the SDK is initialised.
    void RegisterCompletion(int level);

    static void Describe(TypeBuilder& t);

private:
    static void ActivateApp();
};

}  // namespace sleigh
