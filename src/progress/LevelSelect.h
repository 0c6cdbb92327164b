#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "ui/UiWindow.h"

namespace sleigh {

class SceneObject;
class TextLabel;
class TypeBuilder;

/// The level select, over the menu: the levels won so far with their stars, and the next one to win,
/// a page of slots at a time; choosing one puts it behind the menu to be played. A replay never lowers
/// the stored level: the run plays the chosen level and goes on from it, as a run started at a level
/// does.
class LevelSelect : public UiWindow {
public:
    static Ref<LevelSelect> instance;     ///< the live level select, set in Created
    std::vector<Ref<SceneObject>> slots;  ///< buttons, each with a "Label" (the number) and a "Stars" label
    Ref<TextLabel> pageLabel;             ///< shows which levels the page holds

    void Created() override;
    /// Shows the page that holds the next level to win.
    void Open();
    /// Puts the level of slot `slot` of this page behind the menu; a level not reached yet is refused.
    void Choose(int slot);
    void NextPage();
    void PreviousPage();
    void Close() { Hide(); }
    /// The levels that can be chosen: every won one and the next (the stored level counts from 0).
    static int Playable();
    /// The stars of a won level (1 to 3; a level won before stars were kept has 1), 0 for one not won.
    static int StarsOf(int level);
    int Page() const { return _page; }

    static void Describe(TypeBuilder& t);

private:
    void Refresh();
    int SlotCount() const { return static_cast<int>(slots.size()); }
    int _page = 0;
};

}  // namespace sleigh
