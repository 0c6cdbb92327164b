#include "course/EndLevelStep.h"
#include "course/FinishLine.h"
#include "feedback/CoinFeedback.h"
#include "feedback/CoinManager.h"
#include "feedback/CoinWidget.h"
#include "feedback/MusicPlayer.h"
#include "feedback/TimeManager.h"
#include "platform/content/TypeBuilder.h"

namespace sleigh {

/// Registers the coin, time-scale, music and finish-line components with the content system.
void RegisterRewardTypes(TypeRegistry& registry) {
    registry.Add<CoinManager>("CoinManager");
    registry.Add<CoinWidget>("CoinWidget");
    registry.Add<CoinFeedback>("CoinFeedback");
    registry.Add<TimeManager>("TimeManager");
    registry.Add<MusicPlayer>("MusicPlayer");
    registry.Add<FinishLine>("FinishLine");
    registry.Add<EndLevelStep>("EndLevelStep");
}

}  // namespace sleigh
