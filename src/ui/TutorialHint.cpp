/*
 * Teaches when to press and when to let go, with a word and a moving hand beside the ball. Each
 * frame it looks up the current player's ball and, until enough perfect slides are counted, walks
 * through steps: read the course, wait for the top of the slope, cue the hold, wait for the crest,
 * cue the release, done. The places come from TutorialCourse, and enabling the object starts the
 * walk again. What was learned is kept in the preferences, so the hint stays hidden in later runs.
 */
#include "ui/TutorialHint.h"

#include <algorithm>
#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneNode.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/spline/SplinePath.h"
#include "platform/ui/TextLabel.h"
#include "player/Player.h"
#include "player/PlayerController.h"
#include "player/PlayerInputController.h"
#include "ui/TutorialHand.h"
#include "ui/UIHelper.h"

namespace sleigh {

bool TutorialHint::Learned() const { return Engine::Current().Prefs().GetInt(learnedKey, 0) != 0; }

// Touches the object only on a real change, since EveryFrame asks for this every frame once the
// lesson is learned.
void TutorialHint::Show(bool visible) {
    if (SceneObject* shown = content.Get(); shown && shown->ActiveSelf() != visible)
        shown->SetActive(visible);
}

// The step alone does not decide: with the content or one of its parents switched off no cue
// counts as showing, and Advance then leaves the hand alone.
TutorialHint::Cue TutorialHint::Showing() const {
    if (_step != Step::HOLD && _step != Step::RELEASE) return Cue::NONE;
    const SceneObject* shown = content.Get();
    if (!shown || !shown->ActiveInHierarchy()) return Cue::NONE;
    return _step == Step::HOLD ? Cue::HOLD : Cue::RELEASE;
}

void TutorialHint::Enabled() {
    Show(!Learned());
    // A cue can be left over from before the object was disabled; it must go before the steps
    // start again.
    EndCue();
    _step = Step::READ_COURSE;  // the level may be another one: read when the ball is there
}

void TutorialHint::EveryFrame() {
    if (Learned()) {
        Show(false);
        return;
    }
    PlayerController* controller = PlayerController::instance.Get();
    Player* player = controller ? controller->currentPlayer.Get() : nullptr;
    const PlayerInputController* input = player ? player->GetComponent<PlayerInputController>() : nullptr;
    // Until the controller, the player and its input all exist the step stays as it is, and the
    // next frame tries again.
    if (!input) return;
    if (input->perfectSlides >= landingsToLearn) {
        Engine::Current().Prefs().SetInt(learnedKey, 1);  // saved with the frame's other changes
        // The goal can be reached in the middle of a cue. It is taken down now because later
        // frames return at the check above and never reach Advance.
        EndCue();
        _step = Step::DONE;
        Show(false);
        return;
    }
    Advance(player->Owner());
}

void TutorialHint::Advance(const SceneObject& ball) {
    const float z = ball.Node().Position().z;
    if (_step == Step::READ_COURSE) {
        EndCue();
        _tracks.clear();
        Engine::Current().FindAll(_tracks, false);
        // A run can start in the frame its level is still loading: the course is read once it is there.
        if (std::none_of(_tracks.begin(), _tracks.end(),
                         [](const SplinePath* p) { return p->generateTrack; }))
            return;
        // The search starts at the ball's present z, so slopes already behind it are not taught.
        _course.Read(_tracks, z, {downSlope, flatSlope, climbSlope});
        // Control runs on into the switch, so a ball already close to the top gets its cue in this
        // same frame.
        _step = Step::BEFORE_HOLD;
    }
    const Rigidbody* body = ball.GetComponent<Rigidbody>();
    // Leads are times, turned into distance by the forward speed. With a top at z 100, a lead of
    // 0.5 and a speed of 20, the hold cue starts at z 90. The lower bound keeps a resting or slow
    // ball from shrinking the lead to nothing, and a negative lead counts as zero.
    const float speed = std::max(body ? body->Velocity().z : 0.0f, slowestLeadSpeed);
    const bool releaseNear =
        _course.HasRelease() && z >= _course.ReleaseZ() - std::max(releaseLead, 0.0f) * speed;
    // At most one step is taken per frame, so a ball that passes several places at once catches up
    // over the next frames.
    switch (_step) {
        case Step::BEFORE_HOLD:
            if (!_course.HasPress())
                _step = Step::DONE;
            else if (z >= _course.PressZ() - std::max(holdLead, 0.0f) * speed)
                Begin(Step::HOLD, ball);
            break;
        case Step::HOLD:
            // Tested before the foot because the release lead can reach back onto the slope. With
            // the foot at 120, the crest at 125 and a lead distance of 10, the release cue
            // replaces the hold cue at 115.
            if (releaseNear) {
                Begin(Step::RELEASE, ball);
            } else if (z >= _course.FootZ()) {
                EndCue();
                _step = _course.HasRelease() ? Step::BEFORE_RELEASE : Step::DONE;
            }
            break;
        case Step::BEFORE_RELEASE:
            if (releaseNear) Begin(Step::RELEASE, ball);
            break;
        case Step::RELEASE:
            if (z >= _course.ReleaseZ()) {
                EndCue();
                _step = Step::DONE;
            }
            break;
        case Step::READ_COURSE:
        case Step::DONE:
            break;
    }
    // The hand stays beside the ball as the camera frames it; it hides itself on its first frame, which
    // may come after the cue began.
    if (Showing() != Cue::NONE && hand.Alive()) PointHand(ball, !hand->Owner().ActiveSelf());
}

void TutorialHint::Begin(Step step, const SceneObject& ball) {
    // Set before PointHand, which reads the step to choose the hand's direction.
    _step = step;
    if (TextLabel* label = word.Get()) {
        label->SetText(step == Step::HOLD ? holdWord : releaseWord);
        label->Owner().SetActive(true);
    }
    PointHand(ball, true);
}

void TutorialHint::PointHand(const SceneObject& ball, bool start) {
    TutorialHand* shown = hand.Get();
    // Without a camera or a canvas there is no screen point to put it at; the word still shows.
    if (!shown || !shown->canvasRect.Alive() || !Camera::Main()) return;
    const Vec3 at = UIHelper::ConvertWorldPositionToUIPosition(ball.Node().Position(), shown->canvasRect);
    const Vec2 point = Vec2{at.x, at.y} + handOffset;
    // Pressing moves the hand down onto the screen, letting go lifts it.
    const auto direction =
        _step == Step::HOLD ? SwipeDetector::SwipeDirection::Down : SwipeDetector::SwipeDirection::Up;
    // A start plays the movement from its beginning; on the other frames only its ends move with
    // the ball, so the loop runs on.
    if (start)
        shown->AnimateHandAt(point, direction);
    else
        shown->Follow(point, direction);
}

// Goes by what is active, not by the step, so it can be called in any step and does nothing when
// no cue is up.
void TutorialHint::EndCue() {
    if (TextLabel* label = word.Get(); label && label->Owner().ActiveSelf()) label->Owner().SetActive(false);
    if (TutorialHand* shown = hand.Get(); shown && shown->Owner().ActiveSelf()) shown->Stop();
}

void TutorialHint::Describe(TypeBuilder& t) {
    t.Field("content", &TutorialHint::content)
        .Field("learnedKey", &TutorialHint::learnedKey)
        .Field("landingsToLearn", &TutorialHint::landingsToLearn)
        .Field("word", &TutorialHint::word)
        .Field("hand", &TutorialHint::hand)
        .Field("holdWord", &TutorialHint::holdWord)
        .Field("releaseWord", &TutorialHint::releaseWord)
        .Field("holdLead", &TutorialHint::holdLead)
        .Field("releaseLead", &TutorialHint::releaseLead)
        .Field("slowestLeadSpeed", &TutorialHint::slowestLeadSpeed)
        .Field("handOffset", &TutorialHint::handOffset)
        .Field("downSlope", &TutorialHint::downSlope)
        .Field("flatSlope", &TutorialHint::flatSlope)
        .Field("climbSlope", &TutorialHint::climbSlope);
}

}  // namespace sleigh
