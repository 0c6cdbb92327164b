#include "bot/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "core/PlaytimeController.h"
#include "course/MultiplierObject.h"
#include "herd/PlayerSanta.h"
#include "platform/core/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "player/Player.h"
#include "player/PlayerController.h"
#include "player/PlayerInputController.h"
#include "sim/GateChoice.h"
#include "ui/FailedScreen.h"
#include "ui/GamePause.h"
#include "ui/InGameScreen.h"
#include "ui/MenuScreen.h"
#include "ui/PauseScreen.h"
#include "ui/UiWindow.h"
#include "ui/VictoryScreen.h"

namespace sleigh {
namespace {

constexpr double kMenuDwell = 0.6;        ///< seconds of real time on the menu before the tap
constexpr double kPageDwell = 0.8;        ///< before the first control of a result page
constexpr double kCoinsDwell = 1.8;       ///< after taking the coins, before going on
constexpr float kGoodLanding = 30.0f;     ///< degrees off the ground the bot accepts (45 is graded BAD)
constexpr float kMinGroundSpeed = 25.0f;  ///< the dive controller's lowest forward speed on the ground
constexpr float kDiveClimb = 0.17f;    ///< the steepest climb (rise per unit, 10°) the controller dives on
constexpr int kSafeMargin = 4;         ///< m/s of good take-offs wanted on either side of the aim
constexpr float kBrakeMargin = 2.0f;   ///< m/s above the aim before the bot brakes
constexpr float kGatherMargin = 1.5f;  ///< m/s above the aim gathered downhill, for the climb to the lip
constexpr float kOnwardMargin = 3.0f;  ///< m/s a landing leaves above the safe take-off after it
constexpr float kStalled = 25.0f;      ///< what a landing that leaves too little speed costs in the air
constexpr float kReleaseBeforeLip = 0.15f;  ///< seconds before a crest the bot lets go
constexpr float kCrestRange = 400.0f;       ///< metres ahead searched for the next crest
constexpr float kSameCrest = 4.0f;          ///< crest positions closer than this are the same crest
constexpr float kGateRange = 400.0f;        ///< metres ahead within which gates are noted
constexpr float kTakeOffDelay = 0.3f;       ///< seconds off the track before the controller takes off
constexpr float kBoostedTakeOff = 26.0f;    ///< the controller's vertical take-off speed for a boost
constexpr float kGoalRunIn = 3.0f;          ///< metres of track before a ground goal a landing leaves
// RANDOM: seconds a press and a pause last, drawn uniformly between these.
constexpr float kRandomPressShortest = 0.1f;
constexpr float kRandomPressLongest = 1.2f;
constexpr float kRandomPauseShortest = 0.2f;
constexpr float kRandomPauseLongest = 1.6f;

Canvas* CanvasOf(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

}  // namespace

std::optional<AutoplayBot::Skill> AutoplayBot::SkillNamed(std::string_view name) {
    if (name == "skilled") return Skill::SKILLED;
    if (name == "idle") return Skill::IDLE;
    if (name == "hold") return Skill::HOLD;
    if (name == "random") return Skill::RANDOM;
    return std::nullopt;
}

AutoplayBot::AutoplayBot(Engine& engine, Skill skill, uint64_t seed)
    : _engine(engine), _skill(skill), _random(seed) {}

void AutoplayBot::Poll(long /*frame*/, InputSnapshot& out) {
    out.pointerDown = out.pointerUp = out.anyKeyDown = false;
    out.touchCount = 0;
    out.verticalAxis = 0.0f;
    out.isMobile = false;
    if (_stopped) {
        Hold(false, out);
        return;
    }
    if (_releasePending) {
        _releasePending = false;
        out.pointerUp = true;
        out.pointerHeld = out.anyKeyHeld = out.mouseLeftHeld = false;
        _held = false;
        return;
    }
    const UiWindow* screen =
        PlaytimeController::instance ? PlaytimeController::instance->currentScreen.Get() : nullptr;
    if (const GamePause* pause = GamePause::instance.Get();
        pause && pause->page && pause->State() == GamePause::PauseState::PAUSED) {
        OnScreen(pause->page.Get());
        PlayPause(*pause->page, out);
        return;
    }
    OnScreen(screen);
    if (ComponentType::Is<MenuScreen>(screen)) {
        PlayMenu(out);
    } else if (ComponentType::Is<InGameScreen>(screen)) {
        PlayCourse(out);
    } else if (ComponentType::Is<VictoryScreen>(screen)) {
        PlayVictory(out);
    } else if (ComponentType::Is<FailedScreen>(screen)) {
        PlayFailed(out);
    } else {
        Hold(false, out);
    }
}

void AutoplayBot::OnScreen(const UiWindow* screen) {
    const ObjectIdentity id = screen ? screen->Identity() : ObjectIdentity{};
    if (id == _screen) return;
    _screen = id;
    _screenSince = _engine.time.realtimeSinceStartup;
    _taps = 0;
    _randomSwitchAt = -1.0;
}

void AutoplayBot::PlayMenu(InputSnapshot& out) {
    // HOLD keeps the start tap pressed into the run.
    Hold(_skill == Skill::HOLD && _taps > 0, out);
    if (_taps > 0 || _engine.time.realtimeSinceStartup - _screenSince < kMenuDwell) return;
    // The lower middle of the screen holds no control.
    const Vec2 start{out.screenWidth * 0.5f, out.screenHeight * 0.3f};
    if (_skill == Skill::HOLD) {
        Press(start, out);
    } else {
        Tap(start, out);
    }
}

void AutoplayBot::PlayVictory(InputSnapshot& out) {
    Hold(false, out);
    const double shown = _engine.time.realtimeSinceStartup - _screenSince;
    if (_taps == 0 && shown >= kPageDwell) {
        if (!TapButton("EarnCoinsFromVictory", out)) _taps = 1;
    } else if (_taps == 1 && shown >= kPageDwell + kCoinsDwell) {
        TapButton("NoThanks", out);
    }
}

void AutoplayBot::PlayFailed(InputSnapshot& out) {
    Hold(false, out);
    if (_taps == 0 && _engine.time.realtimeSinceStartup - _screenSince >= kPageDwell)
        TapButton("LoadMenuWindow", out);
}

void AutoplayBot::PlayPause(const UiWindow& page, InputSnapshot& out) {
    // A paused run goes on, as a player coming back to it would.
    Hold(false, out);
    if (_taps == 0 && _engine.time.realtimeSinceStartup - _screenSince >= kPageDwell)
        TapButtonUnder(page, "Resume", out);
}

void AutoplayBot::Tap(Vec2 screenPoint, InputSnapshot& out) {
    _pointer = screenPoint;
    out.mousePosition = screenPoint;
    out.pointerDown = out.pointerHeld = out.anyKeyDown = out.anyKeyHeld = out.mouseLeftHeld = true;
    _held = true;
    _releasePending = true;
    ++_taps;
}

void AutoplayBot::Press(Vec2 screenPoint, InputSnapshot& out) {
    _pointer = screenPoint;
    out.mousePosition = screenPoint;
    out.pointerDown = out.anyKeyDown = !_held;
    out.pointerHeld = out.anyKeyHeld = out.mouseLeftHeld = true;
    _held = true;
    ++_taps;
}

bool AutoplayBot::TapButton(std::string_view call, InputSnapshot& out) {
    const UiWindow* screen = PlaytimeController::instance->currentScreen.Get();
    return screen && TapButtonUnder(*screen, call, out);
}

bool AutoplayBot::TapButtonUnder(const UiWindow& screen, std::string_view call, InputSnapshot& out) {
    _buttons.clear();
    screen.Owner().GetComponentsInChildren(_buttons, false);
    for (Button* b : _buttons) {
        for (const AuthoredCall& c : b->onClick) {
            if (c.call != call) continue;
            const UiRect* rect = b->GetComponent<UiRect>();
            const Canvas* canvas = CanvasOf(b->Owner());
            if (!rect || !canvas) continue;
            Tap(canvas->CanvasToScreen(rect->Rect().Center()), out);
            return true;
        }
    }
    return false;
}

void AutoplayBot::Hold(bool held, InputSnapshot& out) {
    out.mousePosition = _pointer;
    out.pointerDown = held && !_held;
    out.pointerUp = !held && _held;
    out.anyKeyDown = out.pointerDown;
    out.pointerHeld = out.anyKeyHeld = out.mouseLeftHeld = held;
    _held = held;
}

void AutoplayBot::PlayCourse(InputSnapshot& out) {
    _pointer = {out.screenWidth * 0.5f, out.screenHeight * 0.3f};
    switch (_skill) {
        case Skill::SKILLED:
            Hold(WantsHold(), out);
            break;
        case Skill::IDLE:
            Hold(false, out);
            break;
        case Skill::HOLD:
            Hold(true, out);
            break;
        case Skill::RANDOM:
            Hold(RandomHold(), out);
            break;
    }
}

bool AutoplayBot::RandomHold() {
    const double now = _engine.time.time;
    if (_randomSwitchAt < 0.0) {
        _randomHeld = false;
        _randomSwitchAt = now + _random.Range(kRandomPauseShortest, kRandomPauseLongest);
    } else if (now >= _randomSwitchAt) {
        _randomHeld = !_randomHeld;
        _randomSwitchAt = now + (_randomHeld ? _random.Range(kRandomPressShortest, kRandomPressLongest)
                                             : _random.Range(kRandomPauseShortest, kRandomPauseLongest));
    }
    return _randomHeld;
}

bool AutoplayBot::WantsHold() {
    if (!PlayerController::instance) return false;
    const Player* player = PlayerController::instance->currentPlayer.Get();
    if (!player) return false;
    const SceneObject& ball = player->Owner();
    const auto* controller = ball.GetComponent<PlayerInputController>();
    const auto* body = ball.GetComponent<Rigidbody>();
    if (!controller || !body) return false;
    if (ball.Identity() != _ball) NewBall(ball);
    _landingCrest.asked = false;  // the course may have changed since the last frame
    if (_course.Empty()) return false;
    const auto* sphere = ball.GetComponent<SphereCollider>();
    _radius = sphere ? sphere->radius : 1.0f;
    _model.radius = _radius;
    // The two surfaces' frictions multiply, as the physics combines them.
    _friction = (sphere ? sphere->friction : 0.0f) * _course.Friction();
    _diveAccel = body->mass > 0.0f ? -controller->downForce / body->mass : 0.0f;
    _model.friction = _friction;
    _model.diveAccel = _diveAccel;
    _model.lowestFall = controller->downForce;
    _model.gravity = Physics::Gravity();
    _perfectSlides = controller->perfectSlides;
    _incrmSpeed = controller->IncrmSpeed();
    const Vec3 p = ball.Node().Position();
    const Vec3 v = body->Velocity();
    // Touching the track is what counts: a hop too short to be a landing leaves the controller "flying"
    // while the ball rolls on.
    const bool airborne = controller->collCount == 0;
    // Gates appear ahead when the ball leaves the track or takes off (a boosted take-off places one).
    if ((airborne && !_wasAirborne) || (controller->isFlying && !_wasFlying)) GatherGates(p.z);
    _wasAirborne = airborne;
    _wasFlying = controller->isFlying;
    return airborne ? HoldInAir(p, v) : HoldOnGround(p, v);
}

void AutoplayBot::NewBall(const SceneObject& ball) {
    _ball = ball.Identity();
    _course.Refresh(_engine, _ball);
    _cachedCrestZ = -1e9f;
    _slowestSafe.clear();
    _wasAirborne = _wasFlying = false;
    _model.gates.clear();
    GatherGates(ball.Node().Position().z);
}

bool AutoplayBot::HoldOnGround(Vec3 p, Vec3 v) {
    // Dive while the hill falls away to gather speed; let go as the next rise comes near, so the ball is
    // launched off the crest instead of pressed into the climb. Too fast for the next crest, dive where
    // it brakes: on the flat and on climbs gentle enough for the controller to dive on.
    const float lookahead = std::max(6.0f, v.z * 0.25f);
    const float slope = _course.SlopeAt(p.z, 3.0f);
    const bool downhill = slope < -0.05f && _course.SlopeAt(p.z + lookahead, 4.0f) < 0.05f;
    const float speed = v.Length();
    // At the rim of a gap the ball is all but in the air: a dive now would pull the flight down.
    const CourseProfile::Gap* gap = _course.NextGap(p.z - kSameCrest);
    if (gap && gap->from - p.z < speed * kReleaseBeforeLip) return false;
    float crestZ = 0.0f;
    // Past the last crest speed serves nothing: the ball rolls on to the finish.
    if (!_course.NextCrest(p.z, kCrestRange, crestZ)) return false;
    const bool gathers = downhill && slope < -_friction;
    // Let go before the lip: a dive held into the take-off pulls the flight down.
    const bool brakes = slope > -_friction && slope < kDiveClimb && crestZ - p.z > speed * kReleaseBeforeLip;
    if (!gathers && !brakes) {
        // Nothing to decide here, but the crest is planned as it comes in sight.
        PlanCrest(crestZ);
        return false;
    }
    const BallModel::RideSpeeds ride = _model.RideEach(p.z, speed, crestZ);
    const float aim = AimAtCrest(crestZ, ride.brake, ride.gain);
    return gathers ? ride.coast < aim + kGatherMargin : ride.coast > aim + kBrakeMargin;
}

float AutoplayBot::BoostAt(float crestZ, float speed) const {
    if (_perfectSlides < 1) return 1.0f;
    Vec3 lip, direction;
    _model.Lip(crestZ, lip, direction);
    // The controller boosts at its take-off, a moment after the ball has left the crest.
    const float vy = direction.y * speed + Physics::Gravity().y * kTakeOffDelay;
    return vy > kBoostedTakeOff ? 1.0f + _incrmSpeed * static_cast<float>(_perfectSlides) : 1.0f;
}

void AutoplayBot::PlanCrest(float crestZ) {
    // A choice row's better gate depends on the herd: a herd that has changed plans the crest again.
    const int herd = Herd();
    if (std::abs(crestZ - _cachedCrestZ) < kSameCrest && herd == _plannedHerd) return;
    _cachedCrestZ = crestZ;
    _plannedHerd = herd;
    GatherGates(crestZ);
    Vec3 lip, direction;
    _model.Lip(crestZ, lip, direction);
    // The ground keeps the ball's forward speed at 25 or more, so that is the slowest take-off there.
    _slowestTakeOff = kMinGroundSpeed / std::max(direction.z, 0.1f);
    _speedCount = 0;
    _fallback = _slowestTakeOff;
    float fallbackAngle = 1e9f;
    bool anyLanding = false;
    for (float speed = _slowestTakeOff;
         speed <= BallModel::kFastestTakeOff + 0.5f && _speedCount < kSpeedSteps;
         speed += 1.0f, ++_speedCount) {
        const float boost = BoostAt(crestZ, speed);
        const Flight flight = _model.TakeOff(crestZ, speed, boost);
        _landsWell[_speedCount] = flight.Lands(kGoodLanding);
        _gateScore[_speedCount] = 2 * (flight.positiveGates - flight.negativeGates) + (boost > 1.0f ? 1 : 0);
        _choice[_speedCount] = TakesBetterGate(crestZ, speed, boost, flight);
        _onward[_speedCount] = !_landsWell[_speedCount] || CarriesOn(flight);
        if (!_landsWell[_speedCount] && !flight.fell && flight.angle < fallbackAngle) {
            _fallback = speed;
            fallbackAngle = flight.angle;
        }
        anyLanding = anyLanding || !flight.fell;
    }
    // Nothing lands well: the landing that comes closest, else (every speed falls short) all the speed.
    if (!anyLanding) _fallback = BallModel::kFastestTakeOff;
    // Around each speed that lands well: the run of good speeds on both sides, the gates of it and its
    // neighbours.
    for (int i = 0; i < _speedCount; ++i) {
        if (!_landsWell[i]) continue;
        int margin = 1;
        while (i - margin >= 0 && i + margin < _speedCount && _landsWell[i - margin] &&
               _landsWell[i + margin])
            ++margin;
        _margin[i] = margin;
        // A choice row's better gate counts only where the speeds either side take it too.
        _neighbourChoice[i] = _choice[i] && (i == 0 || !_landsWell[i - 1] || _choice[i - 1]) &&
                              (i + 1 == _speedCount || !_landsWell[i + 1] || _choice[i + 1]);
        _neighbourGates[i] = std::min({_gateScore[i], i > 0 ? _gateScore[i - 1] : _gateScore[i],
                                       i + 1 < _speedCount ? _gateScore[i + 1] : _gateScore[i]});
    }
}

bool AutoplayBot::CrestAfterLanding(const Flight& flight, float& crestZ) {
    const float from = flight.z + kSameCrest;
    if (!_landingCrest.asked || _landingCrest.from != from) {
        _landingCrest.asked = true;
        _landingCrest.from = from;
        _landingCrest.found = _course.NextCrest(from, kCrestRange, _landingCrest.crestZ);
    }
    crestZ = _landingCrest.crestZ;
    return _landingCrest.found;
}

bool AutoplayBot::GapNext(const Flight& flight) {
    float nextCrest = 0.0f;
    const CourseProfile::Gap* gap = _course.NextGap(flight.z);
    return gap && CrestAfterLanding(flight, nextCrest) && std::abs(nextCrest - gap->from) < kSameCrest;
}

bool AutoplayBot::CarriesOn(const Flight& flight) {
    float nextCrest = 0.0f;
    if (!CrestAfterLanding(flight, nextCrest)) return true;
    const float reach =
        _model.Ride(flight.z, _model.SpeedAfterLanding(flight), nextCrest, BallModel::Pedal::GAIN);
    return reach >= SlowestSafeTakeOff(nextCrest) + kOnwardMargin;
}

float AutoplayBot::SlowestSafeTakeOff(float crestZ) {
    for (const auto& [z, speed] : _slowestSafe)
        if (std::abs(z - crestZ) < kSameCrest) return speed;
    Vec3 lip, direction;
    _model.Lip(crestZ, lip, direction);
    const float slowest = kMinGroundSpeed / std::max(direction.z, 0.1f);
    float safe = 1e9f;
    int run = 0;
    for (float speed = slowest; speed <= BallModel::kFastestTakeOff + 0.5f; speed += 1.0f) {
        run = _model.TakeOff(crestZ, speed).Lands(kGoodLanding) ? run + 1 : 0;
        if (run > 2 * kSafeMargin) {
            safe = speed - static_cast<float>(kSafeMargin);
            break;
        }
    }
    _slowestSafe.push_back({crestZ, safe});
    return safe;
}

float AutoplayBot::AimAtCrest(float crestZ, float lowest, float highest) {
    PlanCrest(crestZ);
    // The candidates are ranked: a landing that leaves speed enough for the crest after; then how far
    // the speed is from what the ball can reach; then a margin of good speeds on both sides, so a
    // take-off a little off still lands well; with that margin the most gates (on both neighbours too),
    // and of those the slowest, with less speed to carry into what follows; without it the widest margin.
    // A choice row's better gate comes before the margin: taking it is the point of the row.
    struct Rank {
        bool onward;
        int nearness;  ///< minus the m/s the ball would miss the speed by
        bool choice;
        bool safe;
        int gates;
        int margin;
    };
    const auto key = [](const Rank& r) {
        return std::tie(r.onward, r.nearness, r.choice, r.safe, r.gates, r.margin);
    };
    int best = -1;
    Rank bestRank{};
    for (int i = 0; i < _speedCount; ++i) {
        if (!_landsWell[i]) continue;
        const float speed = _slowestTakeOff + static_cast<float>(i);
        const float miss = std::max({lowest - speed, speed - highest, 0.0f});
        const int margin = _margin[i];
        const bool safe = margin >= kSafeMargin;
        const int gates = _neighbourGates[i];
        const Rank rank{_onward[i],          -static_cast<int>(std::lround(miss)),
                        _neighbourChoice[i], safe,
                        safe ? gates : 0,    safe ? 0 : margin};
        if (best < 0 || key(rank) > key(bestRank)) {
            best = i;
            bestRank = rank;
        }
    }
    return best < 0 ? _fallback : _slowestTakeOff + static_cast<float>(best);
}

bool AutoplayBot::HoldInAir(Vec3 p, Vec3 v) {
    // What follows a flight's landing, each asked at most once and only when it is wanted (asking
    // notes the crest after in the plan).
    struct Onward {
        const Flight& flight;
        int gapNext = -1;
        int carriesOn = -1;
    };
    const auto gapNext = [this](Onward& o) {
        if (o.gapNext < 0) o.gapNext = GapNext(o.flight) ? 1 : 0;
        return o.gapNext == 1;
    };
    const auto carriesOn = [this](Onward& o) {
        if (o.carriesOn < 0) o.carriesOn = CarriesOn(o.flight) ? 1 : 0;
        return o.carriesOn == 1;
    };
    // A fall is the worst whatever gates it passes; then a bad landing, worse the steeper; then a landing
    // that leaves too little speed for the crest after; then gates.
    const auto score = [&](Onward& o) {
        const Flight& f = o.flight;
        if (f.fell) return -1000.0f;
        const float landing = f.angle <= kGoodLanding ? 0.0f : -f.angle;
        const float onward = landing < 0.0f || !gapNext(o) || carriesOn(o) ? 0.0f : -kStalled;
        const float goal = LandsBeforeGoal(p.z, f.z) ? 10.0f : 0.0f;
        return landing + onward + goal + 10.0f * static_cast<float>(f.positiveGates - f.negativeGates);
    };
    const Flight floating = Predict(p, v, 0.0f);
    Onward floatingOnward{floating};
    if (floating.Lands(kGoodLanding) && floating.positiveGates > 0 && floating.negativeGates == 0 &&
        (!gapNext(floatingOnward) || carriesOn(floatingOnward)))
        return false;
    const Flight diving = Predict(p, v, _diveAccel);
    Onward divingOnward{diving};
    return score(divingOnward) > score(floatingOnward);
}

void AutoplayBot::GatherGates(float fromZ) {
    _model.gates.clear();
    _groundGoals.clear();
    _betterUppers.clear();
    _gateScratch.clear();
    _engine.FindAll(_gateScratch, false);
    std::erase_if(_gateScratch, [&](const MultiplierObject* gate) {
        const auto* box = gate->GetComponent<BoxCollider>();
        if (!box || !box->IsEnabled() || gate->multiplierValue.empty()) return true;
        const float z = gate->Node().Position().z + box->center.z;
        return z < fromZ || z > fromZ + kGateRange;
    });
    // In z order (then height), so a choice row's two gates come one after the other.
    std::sort(_gateScratch.begin(), _gateScratch.end(),
              [](const MultiplierObject* a, const MultiplierObject* b) {
                  const Vec3 pa = a->Node().Position(), pb = b->Node().Position();
                  return std::tie(pa.z, pa.y) < std::tie(pb.z, pb.y);
              });
    const int herd = Herd();
    for (size_t i = 0; i < _gateScratch.size(); ++i) {
        const MultiplierObject* gate = _gateScratch[i];
        const auto* box = gate->GetComponent<BoxCollider>();
        const std::string& value = gate->multiplierValue;
        const Vec3 c = gate->Node().Position() + box->center;
        bool positive = value[0] == '+' || value[0] == 'x';
        const MultiplierObject* lower = i > 0 ? _gateScratch[i - 1] : nullptr;
        const MultiplierObject* upper = i + 1 < _gateScratch.size() ? _gateScratch[i + 1] : nullptr;
        const auto sameRow = [&](const MultiplierObject* other) {
            return other &&
                   std::abs(other->Node().Position().z - gate->Node().Position().z) < GateChoice::kSameRow;
        };
        // The gate of a row that pays less counts as negative, so a flight through it is one to avoid.
        bool betterUpper = false;
        if (sameRow(upper)) {
            if (GateChoice::UpperIsBetter(value, upper->multiplierValue, herd)) {
                positive = false;
            } else {
                _groundGoals.push_back(c.z);
            }
        } else if (sameRow(lower)) {
            betterUpper = GateChoice::UpperIsBetter(lower->multiplierValue, value, herd);
            positive = betterUpper;
        }
        const BallModel::Gate noted{c.z, c.y, box->size.z * 0.5f + _radius, box->size.y * 0.5f + _radius,
                                    positive};
        _model.gates.push_back(noted);
        if (betterUpper) _betterUppers.push_back(noted);
    }
}

int AutoplayBot::Herd() {
    const PlayerSanta* santa = PlayerSanta::Instance().Get();
    return santa ? santa->multiplierQuantity : 0;
}

bool AutoplayBot::TakesBetterGate(float crestZ, float speed, float boost, const Flight& flight) {
    if (flight.fell) return false;
    if (LandsBeforeGoal(crestZ, flight.z)) return true;
    if (_betterUppers.empty()) return false;
    // The same take-off against the better upper gates alone.
    std::swap(_model.gates, _betterUppers);
    const bool through = _model.TakeOff(crestZ, speed, boost).positiveGates > 0;
    std::swap(_model.gates, _betterUppers);
    return through;
}

bool AutoplayBot::LandsBeforeGoal(float fromZ, float landingZ) const {
    for (const float goal : _groundGoals)
        if (goal > fromZ) return landingZ < goal - kGoalRunIn;
    return false;
}

}  // namespace sleigh
