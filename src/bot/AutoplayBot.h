#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/input/InputSnapshot.h"
#include "platform/math/RandomService.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "sim/BallModel.h"
#include "sim/CourseProfile.h"

namespace sleigh {

class Button;
class Engine;
class MultiplierObject;
class SceneObject;
class UiWindow;

/// The built-in player bot: an input source that plays through the pages the way a player would. On the
/// menu it taps the screen, on the victory page it takes the coins and goes on, on the failed page it goes
/// back to the menu, on the pause page it resumes. On the course it plays by its skill:
/// - SKILLED reads the ball's state and the course ahead (the track, its gaps, the gates standing there)
///   and never moves the ball itself: for the next take-off it aims at a speed that lands well, over
///   any gap and through the gates it can, and leaves speed enough for the take-off after; it dives down
///   the slopes to gather that speed and on the flat to shed it, and lets go before the lip; in the air
///   it floats, diving only when that lands it better or through a gate;
/// - IDLE never touches the course;
/// - HOLD holds the touch from the start tap to the end of the run;
/// - RANDOM presses and releases at moments drawn from the run's seed.
class AutoplayBot : public InputSource {
public:
    enum class Skill { SKILLED, IDLE, HOLD, RANDOM };
    /// The skill of a name as the command line gives it ("skilled", "idle", "hold", "random").
    static std::optional<Skill> SkillNamed(std::string_view name);

    using Flight = BallModel::Flight;

    explicit AutoplayBot(Engine& engine, Skill skill = Skill::SKILLED, uint64_t seed = 1);
    void Poll(long frame, InputSnapshot& out) override;

    /// Whether the bot wants the touch held now (for tests of the decision).
    bool WantsHold();
    /// The run is over: give no more input.
    void Stop() { _stopped = true; }
    /// The ballistic path from `position` with `velocity` to the track, with `diveAccel` (m/s², downward)
    /// from the dive on top of gravity, as the dive controller moves a ball in the air.
    Flight Predict(Vec3 position, Vec3 velocity, float diveAccel) const {
        return _model.Predict(position, velocity, diveAccel);
    }
    /// The course as the bot reads it (filled when a level's ball first shows; tests may fill it directly).
    CourseProfile& Course() { return _course; }

private:
    void OnScreen(const UiWindow* screen);
    void PlayMenu(InputSnapshot& out);
    void PlayVictory(InputSnapshot& out);
    void PlayFailed(InputSnapshot& out);
    void PlayPause(const UiWindow& page, InputSnapshot& out);
    void PlayCourse(InputSnapshot& out);
    /// Presses and releases at a screen point over two frames.
    void Tap(Vec2 screenPoint, InputSnapshot& out);
    /// Presses at a screen point and keeps holding.
    void Press(Vec2 screenPoint, InputSnapshot& out);
    bool TapButton(std::string_view call, InputSnapshot& out);
    /// Taps the first active button under `screen` whose click calls `call`.
    bool TapButtonUnder(const UiWindow& screen, std::string_view call, InputSnapshot& out);
    void Hold(bool held, InputSnapshot& out);

    /// A new level's ball: forget what was learnt about the last course.
    void NewBall(const SceneObject& ball);
    bool HoldOnGround(Vec3 p, Vec3 v);
    bool HoldInAir(Vec3 p, Vec3 v);
    /// Looks at every take-off speed over the crest at `crestZ` (once per crest): where it lands, which
    /// gates it flies through.
    void PlanCrest(float crestZ);
    /// The take-off speed to aim at over the crest: of the speeds that land well (over any gap), one whose
    /// landing leaves speed for the crest after, that the ball can reach (between `lowest` and
    /// `highest`), with good speeds on both sides of it, through the most positive gates and the fewest
    /// negative ones, and the slowest of those.
    float AimAtCrest(float crestZ, float lowest, float highest);
    /// Whether the ball, diving after this landing, can reach a safe take-off over the next crest.
    bool CarriesOn(const Flight& flight);
    /// Whether the next crest after this landing is the rim of a gap, where too little speed is a fall.
    bool GapNext(const Flight& flight);
    /// The next crest after this landing (the last one asked for is kept, as GapNext and CarriesOn
    /// ask for the same flights within a frame).
    bool CrestAfterLanding(const Flight& flight, float& crestZ);
    /// The slowest take-off over the crest with good speeds for the safe margin on either side of it.
    float SlowestSafeTakeOff(float crestZ);
    /// The factor a take-off at `speed` over the crest gets from the run of good landings.
    float BoostAt(float crestZ, float speed) const;
    /// Notes the gates standing ahead of z (searched when a flight starts, not in every frame). In a
    /// choice row the gate that pays less for the herd the ball has counts as negative; where that is
    /// the upper one, the row's z is noted as a ground goal, for a landing before it.
    void GatherGates(float fromZ);
    /// Whether a flight that lands at `landingZ` leaves the ball on the ground before the first ground
    /// goal after `fromZ`.
    bool LandsBeforeGoal(float fromZ, float landingZ) const;
    /// Whether the take-off (its flight given) takes a choice row's better gate: through it, for an
    /// upper one; landing before it, for a lower one.
    bool TakesBetterGate(float crestZ, float speed, float boost, const Flight& flight);
    /// The herd the ball pulls now.
    static int Herd();
    /// RANDOM: whether to hold now; switches when the drawn moment has come.
    bool RandomHold();

    Engine& _engine;
    Skill _skill;
    RandomService _random;  ///< its own draws, so the game's are the same whichever bot plays
    bool _randomHeld = false;
    double _randomSwitchAt = -1.0;
    CourseProfile _course;
    BallModel _model{_course};
    ObjectIdentity _screen;
    double _screenSince = 0.0;
    int _taps = 0;
    bool _held = false;
    bool _releasePending = false;
    bool _stopped = false;
    Vec2 _pointer;
    // The ball of the level being played, read each frame.
    ObjectIdentity _ball;
    float _radius = 1.0f;
    float _friction = 0.0f;    ///< between the ball and the track
    float _diveAccel = 0.0f;   ///< m/s² the dive adds to gravity
    int _perfectSlides = 0;    ///< the controller's run of good landings
    float _incrmSpeed = 0.0f;  ///< the controller's boost per landing of the run
    bool _wasAirborne = false;
    bool _wasFlying = false;
    float _cachedCrestZ = -1e9f;
    int _plannedHerd = -1;  ///< the herd the cached crest was planned for
    float _slowestTakeOff = 0.0f;
    float _fallback = 0.0f;
    int _speedCount = 0;
    struct LandingCrest {
        bool asked = false;
        float from = 0.0f;
        bool found = false;
        float crestZ = 0.0f;
    } _landingCrest;
    std::vector<MultiplierObject*> _gateScratch;
    std::vector<float> _groundGoals;             ///< z of the choice rows ahead whose lower gate pays more
    std::vector<BallModel::Gate> _betterUppers;  ///< the choice rows' upper gates that pay more
    static constexpr int kSpeedSteps = 96;       ///< take-off speeds looked at per crest, 1 m/s apart
    // Per take-off speed over the crest being planned: it lands well; the gates it flies through; its
    // landing leaves speed enough for the crest after.
    std::array<bool, kSpeedSteps> _landsWell{};
    std::array<int, kSpeedSteps> _gateScore{};
    std::array<bool, kSpeedSteps> _onward{};
    std::array<bool, kSpeedSteps> _choice{};  ///< takes a choice row's better gate
    // Per take-off speed that lands well: the good speeds on either side of it (1 for none), the fewest
    // gates of it and its two neighbours.
    std::array<int, kSpeedSteps> _margin{};
    std::array<int, kSpeedSteps> _neighbourGates{};
    std::array<bool, kSpeedSteps> _neighbourChoice{};
    std::vector<std::pair<float, float>> _slowestSafe;  ///< per crest seen: its slowest safe take-off
    std::vector<Button*> _buttons;
};

}  // namespace sleigh
