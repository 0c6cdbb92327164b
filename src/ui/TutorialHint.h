#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sleigh {

class SceneObject;
class TypeBuilder;

/// The in-game hint that teaches the one control ("HOLD TO DIVE" and a pressing hand): `content` shows
/// while the player has not learned the move, and goes for good once the ball has made `landingsToLearn`
/// good landings in a row, which takes a dive for speed and a flight off a crest. Learning is stored in the
/// preferences under `learnedKey`, so the hint comes back at a level start only until it has taught.
class TutorialHint : public Behaviour {
public:
    Ref<SceneObject> content;                  ///< the hint's text and hand, shown while it teaches
    std::string learnedKey = "TUTORIAL_DIVE";  ///< preference set to 1 once learned
    int landingsToLearn = 1;                   ///< good landings in a row that show the move is learned

    /// Shows or hides `content` by the stored flag (each time the in-game screen comes).
    void Enabled() override;
    /// Watches the player's landings until the move is learned.
    void EveryFrame() override;
    bool Learned() const;

    static void Describe(TypeBuilder& t);

private:
    void Show(bool visible);
};

}  // namespace sleigh
