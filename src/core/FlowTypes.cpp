/*
 * Pairs component types with the name strings they are registered under, grouped as play flow,
 * screens, feedback and services.
 */
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/PlaytimeController.h"
#include "core/SceneController.h"
#include "feedback/EffectsController.h"
#include "feedback/SoundManager.h"
#include "feedback/SoundPitchUpdator.h"
#include "feedback/VibrationManager.h"
#include "platform/content/TypeBuilder.h"
#include "services/AnalyticsManager.h"
#include "services/FacebookManager.h"
#include "services/GAInit.h"
#include "ui/FailedScreen.h"
#include "ui/InGameScreen.h"
#include "ui/InGameUIChecker.h"
#include "ui/LevelProgressionWidget.h"
#include "ui/MenuScreen.h"
#include "ui/UiWindow.h"
#include "ui/VictoryScreen.h"

namespace sleigh {

/// Registers the game-flow, screen, feedback and service components with the content system.
void RegisterFlowTypes(TypeRegistry& registry) {
    // This pair and the next three are also added by RegisterCoreTypes, so a changed type or name
    // has to change in both places.
    registry.Add<GameManager>("GameManager");
    registry.Add<PlaytimeController>("PlaytimeController");
    registry.Add<LevelManager>("LevelManager");
    registry.Add<SceneController>("SceneController");
    registry.Add<UiWindow>("UiWindow");
    // This screen and the next three are the ones PlaytimeController shows, one per phase: MENU,
    // INGAME, VICTORY and FAILED in this order.
    registry.Add<MenuScreen>("MenuScreen");
    registry.Add<InGameScreen>("InGameScreen");
    registry.Add<VictoryScreen>("VictoryScreen");
    registry.Add<FailedScreen>("FailedScreen");
    registry.Add<InGameUIChecker>("InGameUIChecker");
    registry.Add<LevelProgressionWidget>("LevelProgressionWidget");
    // PlaytimeController reaches this manager, like AnalyticsManager below, through Instance(), so
    // that use does not depend on the string given here.
    registry.Add<VibrationManager>("VibrationManager");
    registry.Add<SoundManager>("SoundManager");
    registry.Add<SoundPitchUpdator>("SoundPitchUpdator");
    registry.Add<EffectsController>("EffectsController");
    registry.Add<AnalyticsManager>("AnalyticsManager");
    registry.Add<FacebookManager>("FacebookManager");
    registry.Add<GAInit>("GAInit");
}

}  // namespace sleigh
