#pragma once
#include <string>

#include "platform/core/Behaviour.h"

namespace sleigh {

class TypeBuilder;
class UiWindow;

/// Chooses the music by the screen shown: one loop for the menu, one for a run and its pages. The music
/// lives in the audio front, so loading a level or the main scene again never restarts it.
class MusicPlayer : public Behaviour {
public:
    std::string menuMusic;  ///< audio id of the menu's loop
    std::string playMusic;  ///< audio id of the loop of a run (the victory and failed pages keep it)

    /// Follows the screens of the play-time controller from now on, starting with the one shown.
    void FirstFrame() override;
    void Destroyed() override;
    /// The music of a screen: the menu's on the menu, the run's on every other screen; none changes nothing.
    void OnScreenShown(UiWindow* window);

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
