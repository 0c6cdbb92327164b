#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace sleigh {

class TypeBuilder;
class UiWindow;

/// Chooses the music by the screen shown: one loop for the menu, the loaded level's theme's loop (with its
/// layer, which the ride raises with speed) for a run and its failed page, and a loop of its own for the
/// finish. The level's music comes from its scene (LevelTheme); only a scene that names none falls back to
/// the music of its place in the play order. The music lives in the audio front, so loading a level or the
/// main scene again never restarts it.
class MusicPlayer : public Behaviour {
public:
    std::string menuMusic;  ///< audio id of the menu's loop
    std::string playMusic;  ///< audio id of the loop of a run when nothing below names one
    /// For a level whose scene names no music (hand-made, or made before themes): audio ids of the run's
    /// loop by the level's place, one per `levelsPerTheme` levels, in order
    std::vector<std::string> themeMusic;
    /// audio id of each of those loops' layer, "" for none
    std::vector<std::string> themeLayers;
    int levelsPerTheme = 3;
    std::string finishMusic;  ///< audio id of the victory page's loop; "" keeps the run's

    /// Follows the screens of the play-time controller from now on, starting with the one shown.
    void FirstFrame() override;
    void Destroyed() override;
    /// The music of a screen: the menu's on the menu, the finish's on the victory page, the level's on
    /// every other screen; none changes nothing.
    void OnScreenShown(UiWindow* window);
    /// The place-ordered loop of a level (counted from 0): one every `levelsPerTheme` levels, starting
    /// again after the last.
    int ThemeOf(int level) const;

    static void Describe(TypeBuilder& t);

private:
    void PlayLevelMusic();
};

}  // namespace sleigh
