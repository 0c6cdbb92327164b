/*
 * Measures how far the ball has come along z and stretches the fill's right anchor to match. The
 * start is taken anew whenever the ball's identity changes, which also empties the bar.
 */
#include "ui/LevelProgressionWidget.h"

#include <algorithm>

#include "platform/content/TypeBuilder.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/UiRect.h"
#include "player/FinishTrigger.h"
#include "player/Player.h"
#include "player/PlayerController.h"

namespace sleigh {

void LevelProgressionWidget::EveryFrame() {
    const PlayerController* controller = PlayerController::instance.Get();
    const Player* player = controller ? controller->currentPlayer.Get() : nullptr;
    const FinishTrigger* finish = FinishTrigger::Instance().Get();
    if (player && player->Identity() != _ball) {
        // A new level's ball: it is measured from where it stands when first seen in play.
        _ball = player->Identity();
        _startZ = player->Node().Position().z;
        _progress = 0.0f;
    }
    if (player && finish) {
        const float length = finish->Node().Position().z - _startZ;
        const float covered = player->Node().Position().z - _startZ;
        // With start 10 and finish 110, a ball at 35 gives 0.25, and rolling back to 30 keeps
        // 0.25. The length test also prevents a division by zero.
        if (length > 0.0f) _progress = std::max(_progress, std::clamp(covered / length, 0.0f, 1.0f));
    }
    fill->anchorMin = {0.0f, 0.0f};
    // Runs without a ball or finish too, so the last share stays drawn.
    fill->anchorMax = {_progress, 1.0f};
}

void LevelProgressionWidget::Describe(TypeBuilder& t) { t.Field("fill", &LevelProgressionWidget::fill); }

}  // namespace sleigh
