#pragma once
#include <string>

#include "platform/core/Behaviour.h"

namespace sleigh {

class TypeBuilder;
class UiWindow;

/// The sound of the ride while the in-game screen is shown: a wind loop whose level and pitch follow the
/// ball's speed, the music's layer raised with the same speed, and a soft cue when the player presses
/// (dives) and lets go (flies). Off the in-game screen the wind and the layer fade out.
class RideSound : public Behaviour {
public:
    std::string windSound = "Wind";        ///< audio id of the wind loop
    std::string holdSound = "Hold";        ///< audio id of the cue on a press
    std::string releaseSound = "Release";  ///< audio id of the cue on a release
    float slowSpeed = 12.0f;               ///< m/s at and below which the wind is at its quietest
    float fastSpeed = 55.0f;               ///< m/s at and above which it is at its loudest
    float windGainSlow = 0.0f;             ///< wind gain at slowSpeed, 0..1
    float windGainFast = 0.12f;            ///< wind gain at fastSpeed, 0..1: under the music
    float windPitchSlow = 0.7f;            ///< wind pitch at slowSpeed
    float windPitchFast = 1.5f;            ///< wind pitch at fastSpeed
    float smoothing = 0.15f;               ///< seconds the speed's level takes to follow (time constant)

    void FirstFrame() override;
    void EveryFrame() override;
    void Destroyed() override;
    void OnScreenShown(UiWindow* window);

    /// 0 at slowSpeed or below, 1 at fastSpeed or above, linear between.
    float SpeedLevel(float speed) const;
    /// The smoothed level the wind and the layer play at now, 0..1.
    float Level() const { return _level; }

    static void Describe(TypeBuilder& t);

private:
    /// The ball's speed and whether the touch is held, or false without a ball.
    bool ReadBall(float& speed, bool& held) const;
    void PlayCues(bool held);

    bool _riding = false;
    bool _held = false;
    float _level = 0.0f;
};

}  // namespace sleigh
