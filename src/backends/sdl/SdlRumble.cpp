/*
 * Maps a haptic kind to a strength and duration and plays it on the controller SdlInput holds as
 * active.
 */
#include "backends/sdl/SdlRumble.h"

#include <SDL2/SDL_gamecontroller.h>

#include "backends/sdl/SdlInput.h"

namespace sleigh {

SdlRumble::Pattern SdlRumble::PatternOf(HapticKind kind) {
    switch (kind) {
        case HapticKind::LightImpact:
            return {0.25f, 40};
        case HapticKind::MediumImpact:
            return {0.5f, 80};
        case HapticKind::HeavyImpact:
            return {1.0f, 140};
        case HapticKind::Success:
            return {0.6f, 250};
        case HapticKind::Failure:
            return {0.9f, 400};
    }
    // A value outside the listed kinds gives zero strength and duration.
    return {};
}

void SdlRumble::Play(HapticKind kind) {
    // Reset first, so returning without a controller cannot leave an earlier success standing.
    _lastAccepted = false;
    SDL_GameController* pad = _input.Gamepad();
    if (!pad) return;
    const Pattern pattern = PatternOf(kind);
    // Truncates: 0.5 gives 32767.
    const auto motor = static_cast<Uint16>(pattern.strength * 65535.0f);
    _lastAccepted = SDL_GameControllerRumble(pad, motor, motor, pattern.durationMs) == 0;
}

}  // namespace sleigh
