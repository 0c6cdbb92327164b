#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"
#include "ui/TutorialCourse.h"

namespace sleigh {

class SceneObject;
class SplinePath;
class TextLabel;
class TutorialHand;
class TypeBuilder;

/// The in-game tutorial that teaches when to hold and when to let go. At each level start it reads the
/// course: as the ball nears the top of the first down-slope the hand presses beside it and `word` says
/// `holdWord` until the slope levels out; a moment before the first crest the hand lifts and `word` says
/// `releaseWord` until the ball is over it. The leads are seconds ahead at the ball's speed. It teaches
/// while the player has not learned the move, and goes for good once the ball has made
/// `landingsToLearn` good landings in a row; learning is stored in the preferences under `learnedKey`.
class TutorialHint : public Behaviour {
public:
    Ref<SceneObject> content;                  ///< the tutorial's word and hand, shown while it teaches
    std::string learnedKey = "TUTORIAL_DIVE";  ///< preference set to 1 once learned
    int landingsToLearn = 1;                   ///< good landings in a row that show the move is learned
    Ref<TextLabel> word;                       ///< says what to do while a cue is on
    Ref<TutorialHand> hand;                    ///< presses and lets go beside the ball
    std::string holdWord = "HOLD";
    std::string releaseWord = "LET GO";
    float holdLead = 0.3f;             ///< seconds before the down-slope's top the press shows
    float releaseLead = 0.8f;          ///< seconds before the crest the release shows
    float slowestLeadSpeed = 5.0f;     ///< metres per second the leads are reckoned with at the least
    Vec2 handOffset{180.0f, -110.0f};  ///< canvas units from the ball's screen point to the hand
    float downSlope = 0.15f;           ///< a fall at least this steep (per unit of z) is a down-slope
    float flatSlope = 0.03f;           ///< a fall gentler than this is level ground
    float climbSlope = 0.05f;          ///< a rise steeper than this climbs towards a crest

    /// Shows or hides `content` by the stored flag (each time the in-game screen comes), and reads the
    /// course anew at the next frame.
    void Enabled() override;
    /// Watches the ball: puts the cues on and off, and the player's landings until the move is learned.
    void EveryFrame() override;
    bool Learned() const;

    /// What the tutorial shows now.
    enum class Cue { NONE, HOLD, RELEASE };
    Cue Showing() const;
    const TutorialCourse& Course() const { return _course; }

    static void Describe(TypeBuilder& t);

private:
    /// Where the tutorial is on the course: before the first cue, in one, between them or past them.
    enum class Step { READ_COURSE, BEFORE_HOLD, HOLD, BEFORE_RELEASE, RELEASE, DONE };

    void Show(bool visible);
    void Advance(const SceneObject& ball);
    void Begin(Step step, const SceneObject& ball);
    /// Puts the hand beside the ball: its movement starts over with `start`, else only follows.
    void PointHand(const SceneObject& ball, bool start);
    void EndCue();

    TutorialCourse _course;
    std::vector<SplinePath*> _tracks;  ///< scratch: the scene's splines, kept for its capacity
    Step _step = Step::READ_COURSE;
};

}  // namespace sleigh
