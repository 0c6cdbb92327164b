/*
 * Each frame turns the ball's speed into one smoothed level, and that level drives the wind's gain
 * and pitch as well as the music layer. The screen callback only sets a flag; EveryFrame combines
 * it with ReadBall to decide whether a ride is on, and otherwise steers the level towards 0. Press
 * and release cues come from comparing the touch with its state on the previous riding frame.
 */
#include "feedback/RideSound.h"

#include <algorithm>
#include <cmath>

#include "core/PlaytimeController.h"
#include "platform/audio/AudioService.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"
#include "player/PlayerController.h"
#include "player/PlayerInputController.h"
#include "ui/InGameScreen.h"

namespace sleigh {

void RideSound::FirstFrame() {
    PlaytimeController* controller = PlaytimeController::instance.Get();
    if (!controller) return;
    controller->onScreenLoaded.Register(this, &RideSound::OnScreenShown, "RideSound.OnScreenShown");
    OnScreenShown(controller->currentScreen.Get());
}

void RideSound::Destroyed() {
    if (PlaytimeController* controller = PlaytimeController::instance.Get())
        controller->onScreenLoaded.Unregister(this, &RideSound::OnScreenShown);
}

void RideSound::OnScreenShown(UiWindow* window) {
    // A null window leaves the riding flag as it was.
    if (window) _riding = dynamic_cast<InGameScreen*>(window) != nullptr;
}

float RideSound::SpeedLevel(float speed) const {
    // An empty or reversed range becomes a plain step at fastSpeed, which also keeps the division
    // below from dividing by zero. With the defaults, 33.5 m/s gives 21.5 / 43 = 0.5.
    if (fastSpeed <= slowSpeed) return speed >= fastSpeed ? 1.0f : 0.0f;
    return std::clamp((speed - slowSpeed) / (fastSpeed - slowSpeed), 0.0f, 1.0f);
}

bool RideSound::ReadBall(float& speed, bool& held) const {
    const PlayerController* controller = PlayerController::instance.Get();
    const Player* player = controller ? controller->currentPlayer.Get() : nullptr;
    if (!player) return false;
    const SceneObject& ball = player->Owner();
    const auto* input = ball.GetComponent<PlayerInputController>();
    const auto* body = ball.GetComponent<Rigidbody>();
    if (!input || !body) return false;
    // The length of the whole velocity counts, so falling raises the level as much as moving
    // forward.
    speed = body->Velocity().Length();
    held = input->inputTouch;
    return true;
}

void RideSound::EveryFrame() {
    float speed = 0.0f;
    bool held = false;
    const bool riding = _riding && ReadBall(speed, held);
    const float target = riding ? SpeedLevel(speed) : 0.0f;
    const float dt = Time::UnscaledDeltaTime();
    // The exponential makes the approach independent of frame rate: 0.15 s at the default
    // smoothing closes about 63% of the gap, in one frame or many. Unscaled time lets the fade go
    // on while the time scale is 0, and a smoothing of 0 or less jumps straight to the target.
    _level += (target - _level) * (smoothing > 0.0f ? 1.0f - std::exp(-dt / smoothing) : 1.0f);
    AudioService& audio = Engine::Current().Audio();
    audio.SetAmbient(windSound, windGainSlow + (windGainFast - windGainSlow) * _level,
                     windPitchSlow + (windPitchFast - windPitchSlow) * _level);
    audio.SetMusicLayerLevel(_level);
    if (riding) {
        PlayCues(held);
    } else {
        _held = false;  // a press carried over from the menu gives no cue
    }
}

void RideSound::PlayCues(bool held) {
    if (held == _held) return;
    _held = held;
    Engine::Current().Audio().Play(held ? holdSound : releaseSound);
}

void RideSound::Describe(TypeBuilder& t) {
    t.Field("windSound", &RideSound::windSound)
        .Field("holdSound", &RideSound::holdSound)
        .Field("releaseSound", &RideSound::releaseSound)
        .Field("slowSpeed", &RideSound::slowSpeed)
        .Field("fastSpeed", &RideSound::fastSpeed)
        .Field("windGainSlow", &RideSound::windGainSlow)
        .Field("windGainFast", &RideSound::windGainFast)
        .Field("windPitchSlow", &RideSound::windPitchSlow)
        .Field("windPitchFast", &RideSound::windPitchFast)
        .Field("smoothing", &RideSound::smoothing);
}

}  // namespace sleigh
