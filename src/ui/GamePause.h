#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sleigh {

class PauseScreen;
class TextLabel;
class TypeBuilder;

/// Pausing a run: the pause page over the in-game screen and a still game, a short count-in before play goes
/// on, and a restart of the level. A run pauses by itself when the game is hidden (focus lost, minimised, a
/// browser tab in the background), so the player never comes back to a ball that rolled on unseen.
class GamePause : public Behaviour {
public:
    enum class PauseState { PLAYING, PAUSED, COUNTING_IN };

    static Ref<GamePause> instance;  ///< the live pause controller, set in Created
    float countInSeconds = 3.0f;     ///< real seconds of count-in between the resume tap and play
    bool pauseWhenHidden = true;     ///< a hidden game pauses its run (a bot's run plays on instead)
    Ref<PauseScreen> page;           ///< the pause page, shown over the in-game screen
    Ref<TextLabel> countText;        ///< shows the seconds left of the count-in; off otherwise

    void Created() override;
    /// Pauses a hidden run; runs the count-in and a pending restart's start.
    void EveryFrame() override;

    /// Stops game time and shows the pause page; only during a run.
    void Pause();
    /// Leaves the pause page and starts the count-in; time runs again at its end.
    void Resume();
    /// Ends the paused attempt as a lost one for the analytics, reloads the level and starts it anew.
    void Restart();
    PauseState State() const { return _state; }

    static void Describe(TypeBuilder& t);

private:
    /// A run is being played: in game, on the in-game screen.
    static bool InRun();
    void ShowCount(bool shown);
    void EndCountIn();

    PauseState _state = PauseState::PLAYING;
    float _countLeft = 0.0f;
    int _startInFrames = 0;  ///< frames until a restarted level starts (its scene loads first)
};

}  // namespace sleigh
