/*
 * Puts the feedback classes into the registry the caller passes in, each under a string equal to
 * its class name, and keeps no state of its own. CoinManager, CoinWidget, CoinFeedback,
 * TimeManager and MusicPlayer are also added by RegisterRewardTypes under the same strings, so a
 * change to one of those names has to be made in both functions. The other nine names appear in
 * this list alone.
 */
#include "feedback/CoinFeedback.h"
#include "feedback/CoinManager.h"
#include "feedback/CoinWidget.h"
#include "feedback/EffectsController.h"
#include "feedback/InGameText.h"
#include "feedback/MusicPlayer.h"
#include "feedback/RideSound.h"
#include "feedback/SoundManager.h"
#include "feedback/SoundPitchUpdator.h"
#include "feedback/TextManager.h"
#include "feedback/TextPool.h"
#include "feedback/TextTemplate.h"
#include "feedback/TimeManager.h"
#include "feedback/VibrationManager.h"
#include "game/GameTypes.h"
#include "platform/content/TypeBuilder.h"

namespace sleigh {

/// Registers the coins, the floating text, time control, sound, music, haptics and effects.
void RegisterFeedbackTypes(TypeRegistry& registry) {
    registry.Add<CoinManager>("CoinManager");
    registry.Add<CoinWidget>("CoinWidget");
    registry.Add<CoinFeedback>("CoinFeedback");
    registry.Add<TextManager>("TextManager");
    registry.Add<TextPool>("TextPool");
    registry.Add<TextTemplate>("TextTemplate");
    registry.Add<InGameText>("InGameText");
    registry.Add<TimeManager>("TimeManager");
    registry.Add<SoundManager>("SoundManager");
    registry.Add<SoundPitchUpdator>("SoundPitchUpdator");
    registry.Add<MusicPlayer>("MusicPlayer");
    registry.Add<RideSound>("RideSound");
    registry.Add<VibrationManager>("VibrationManager");
    registry.Add<EffectsController>("EffectsController");
}

}  // namespace sleigh
