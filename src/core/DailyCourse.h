#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sleigh {

class SceneObject;
class TextLabel;
class TypeBuilder;

/// The course of the day beside the levels: the menu's DAILY button (shown once `unlockLevel` levels are
/// won) puts today's course behind the menu instead of the current level, and pressing it again brings
/// the level back. A daily course is played like a level but never moves the stored level counter; a
/// lost one stays behind the menu for another try, a won one pays its coins and gives the menu back to
/// the level. The course itself comes from the engine's DailyCourseSource.
class DailyCourse : public Behaviour {
public:
    static Ref<DailyCourse> instance;  ///< the live daily course, set in Created
    Ref<SceneObject> button;           ///< the menu's DAILY button
    Ref<TextLabel> buttonLabel;        ///< "DAILY", or the level it goes back to
    int unlockLevel = 3;               ///< levels won before the button shows

    /// Records the course; a run told to start on the daily course chooses it here, before the menu's
    /// first show.
    void Created() override;
    /// Follows the menu's shows to show or hide the button.
    void FirstFrame() override;
    void Destroyed() override;

    /// The DAILY button: today's course behind the menu, or back to the level when it is there already.
    void Toggle();
    /// Today's course behind the menu (the menu is shown again); false when none can be made (the player
    /// is told, the level stays).
    bool Open();
    /// The level behind the menu again.
    void Leave();
    /// The level goes behind the menu at its next show: the daily course was won, or cannot be made.
    void Drop() { _chosen = false; }

    /// The daily course is to be behind the menu (loaded at the menu's next show).
    static bool Chosen();
    /// The course loaded behind the menu, or in play, is the daily one.
    static bool InPlay();
    /// The date of the daily course chosen or played last, "YYYY-MM-DD"; empty before any.
    static std::string Date();
    /// The menu's title while the daily course is behind it.
    static std::string Title();
    /// The scene file of the chosen date's course, made again if it went missing or was damaged; empty,
    /// with `error` set, when it cannot be made.
    std::string SceneFile(std::string& error) const;
    /// The button's state after a change of the stored level or of the choice.
    void RefreshButton();

    static void Describe(TypeBuilder& t);

private:
    static bool Unlocked(int unlockLevel);

    bool _chosen = false;
    std::string _date;
};

}  // namespace sleigh
