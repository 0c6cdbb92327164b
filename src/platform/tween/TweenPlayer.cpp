/*
 * Moves a set of tweens along one shared timeline and writes the resulting poses to their targets.
 * Each playing frame, EveryFrame shifts _time by the signed step, settles what happens at either
 * end, and calls Apply. Apply lets one tween per property through (DrivesProperty), turns the time
 * into a blend (BlendAt) and has ApplyOne write it. Play and Rewind set only direction and playing
 * state, so their first pose appears with the next EveryFrame, while PlayAt applies its pose at
 * once.
 */
#include "platform/tween/TweenPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/EaseCodec.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace sleigh {

namespace {

// Listed in the declaration order of Tween::Kind; a new kind needs its name at the matching
// position and a higher count in EnumNames below.
constexpr const char* kKindNames[] = {"LocalMove", "AnchoredMove", "Scale", "Rotate", "Color", "Alpha"};
constexpr const char* kBaseColor = "_BaseColor";

}  // namespace

template <>
struct EnumNames<Tween::Kind> {
    static constexpr const char* const* names = kKindNames;
    static constexpr int count = 6;
};

namespace {

/// Unclamped, so overshooting eases (OutBack, OutElastic) carry the pose past `to`.
Vec3 Blend(Vec3 from, Vec3 to, float blend) { return from + (to - from) * blend; }

bool HasStarted(const Tween& tween, float time) { return time >= tween.delay; }

/// Eased progress of one tween at a time on the player's timeline: 0 before its delay, 1 after its end.
float BlendAt(const Tween& tween, float time) {
    if (!HasStarted(tween, time)) return 0.0f;
    // Returning here avoids a division by zero and makes a tween without duration jump to its end
    // as soon as its delay is reached, without consulting curve or ease.
    if (tween.duration <= 0.0f) return 1.0f;
    // With delay 0.2 and duration 0.4, time 0.3 gives progress 0.25.
    const float progress = Clamp01((time - tween.delay) / tween.duration);
    return tween.curve.Count() > 0 ? tween.curve.Evaluate(progress) : ApplyEase(tween.ease, progress);
}

// Color and Alpha on one target count as different properties, so both are applied, in list order:
// a Color tween listed after an Alpha tween overwrites the alpha on a shared colour.
bool SameProperty(const Tween& a, const Tween& b) { return a.kind == b.kind && a.target == b.target; }

/// Of several tweens on the same property, the one that drives it: the latest started, or before any
/// starts the first due (so a pop of "scale up, then settle" does not jump to the settle's start).
bool DrivesProperty(const std::vector<Tween>& tweens, size_t index, float time) {
    // Take two Scale tweens with delays 0 and 0.2. At time 0.1 only the first has started and
    // drives; from 0.2 on the second does, even if the first is still running. A tween that has
    // ended still counts as started, so it holds its final value until a later one takes over.
    const Tween& own = tweens[index];
    for (size_t i = 0; i < tweens.size(); ++i) {
        if (i == index || !SameProperty(own, tweens[i])) continue;
        const Tween& other = tweens[i];
        const bool ownStarted = HasStarted(own, time);
        const bool otherStarted = HasStarted(other, time);
        if (ownStarted != otherStarted) {
            if (otherStarted) return false;
            continue;
        }
        // Equal delays are settled by list position, the later entry once started and the earlier
        // one before that, so two such tweens never both write.
        const bool otherWins = ownStarted
                                   ? (other.delay > own.delay || (other.delay == own.delay && i > index))
                                   : (other.delay < own.delay || (other.delay == own.delay && i < index));
        if (otherWins) return false;
    }
    return true;
}

// Being noreturn, it lets GetColor end without a return value and ApplyOne use its UiRect after
// the null check.
[[noreturn]] void MissingComponent(const SceneObject& target, const char* what) {
    throw NullReference(target.Path() + " has no " + what + " for its tween");
}

// The first component found in this order takes the colour. GetColor must search in the same
// order, because SetAlpha reads through one and writes back through the other.
void SetColor(SceneObject& target, Rgba color) {
    if (auto* image = target.GetComponent<Image>()) {
        image->color = color;
    } else if (auto* label = target.GetComponent<TextLabel>()) {
        label->color = color;
    } else if (auto* sprite = target.GetComponent<SpriteRenderer>()) {
        sprite->color = color;
    } else if (auto* mesh = target.GetComponent<MeshRenderer>()) {
        mesh->GetMaterial().SetColor(kBaseColor, color);
    } else {
        MissingComponent(target, "Image, TextLabel, SpriteRenderer or MeshRenderer");
    }
}

Rgba GetColor(const SceneObject& target) {
    if (const auto* image = target.GetComponent<Image>()) return image->color;
    if (const auto* label = target.GetComponent<TextLabel>()) return label->color;
    if (const auto* sprite = target.GetComponent<SpriteRenderer>()) return sprite->color;
    if (const auto* mesh = target.GetComponent<MeshRenderer>())
        return mesh->GetMaterial().GetColor(kBaseColor);
    MissingComponent(target, "Image, TextLabel, SpriteRenderer or MeshRenderer");
}

// A CanvasGroup takes precedence and leaves the object's own colour untouched; without one, only
// the alpha of the current colour is replaced.
void SetAlpha(SceneObject& target, float alpha) {
    if (auto* group = target.GetComponent<CanvasGroup>()) {
        group->alpha = alpha;
        return;
    }
    Rgba color = GetColor(target);
    color.a = alpha;
    SetColor(target, color);
}

}  // namespace

void Tween::DescribeRecord(RecordBuilder<Tween>& r) {
    r.Add("kind", &Tween::kind)
        .Add("target", &Tween::target)
        .Add("from", &Tween::from)
        .Add("to", &Tween::to)
        .Add("fromColor", &Tween::fromColor)
        .Add("toColor", &Tween::toColor)
        .Add("duration", &Tween::duration)
        .Add("delay", &Tween::delay)
        .Add("ease", &Tween::ease)
        .Add("curve", &Tween::curve);
}

void TweenPlayer::FirstFrame() {
    if (playOnStart) Play();
}

void TweenPlayer::EveryFrame() {
    if (!_playing) return;
    const TimeState& clocks = Engine::Current().time;
    const float step = useUnscaledTime ? clocks.unscaledDeltaTime : clocks.deltaTime;
    // Computed anew each frame, so edits to the public tweens list take effect during playback.
    const float length = Length();
    _time += step * static_cast<float>(_direction);
    // Running backwards stops at 0 even when loop is set; only forward play wraps.
    if (_direction < 0 && _time <= 0.0f) {
        _time = 0.0f;
        _playing = false;
    } else if (_direction > 0 && _time >= length) {
        if (loop && length > 0.0f) {
            // Keeps the excess so the loop does not lose time: length 1 and time 1.05 continue at
            // 0.05. The length check above keeps fmod from dividing by zero and returning NaN.
            _time = std::fmod(_time, length);
        } else {
            _time = length;
            _playing = false;
        }
    }
    // Also runs in the frame that ends playback, after _time was set to the exact end, so the
    // final pose is written.
    Apply(_time);
}

// Does not restart: at the end of a timeline that does not loop, it stays stopped until PlayAt or
// Rewind has moved the time back. An empty list has length 0 and never starts.
void TweenPlayer::Play() {
    _direction = 1;
    _playing = _time < Length() || (loop && Length() > 0.0f);
}

void TweenPlayer::PlayAt(float time) {
    _playing = false;
    // Length() is never below 0, so the clamp bounds are in order even for an empty list.
    _time = std::clamp(time, 0.0f, Length());
    Apply(_time);
}

void TweenPlayer::Rewind() {
    _direction = -1;
    _playing = _time > 0.0f;
}

void TweenPlayer::Stop() { _playing = false; }

float TweenPlayer::Length() const {
    float length = 0.0f;
    // A negative duration counts as 0. Tweens of 0.2 + 0.3 and 0 + 0.4 seconds give a length of
    // 0.5.
    for (const Tween& tween : tweens) length = std::max(length, tween.delay + std::max(tween.duration, 0.0f));
    return length;
}

Vec3 TweenPlayer::FirstFrom() const {
    if (tweens.empty()) throw IndexOutOfRange(LogName() + " has no tweens");
    return tweens[0].from;
}

Vec3 TweenPlayer::FirstTo() const {
    if (tweens.empty()) throw IndexOutOfRange(LogName() + " has no tweens");
    return tweens[0].to;
}

void TweenPlayer::SetFirstFrom(Vec3 from) {
    if (tweens.empty()) throw IndexOutOfRange(LogName() + " has no tweens");
    tweens[0].from = from;
}

void TweenPlayer::SetFirstTo(Vec3 to) {
    if (tweens.empty()) throw IndexOutOfRange(LogName() + " has no tweens");
    tweens[0].to = to;
}

void TweenPlayer::Apply(float time) {
    for (size_t i = 0; i < tweens.size(); ++i)
        if (DrivesProperty(tweens, i, time)) ApplyOne(tweens[i], BlendAt(tweens[i], time));
}

void TweenPlayer::ApplyOne(const Tween& tween, float blend) {
    SceneObject& target = tween.target ? *tween.target : Owner();
    SceneNode& node = target.Node();
    switch (tween.kind) {
        case Tween::Kind::LocalMove:
            node.SetLocalPosition(Blend(tween.from, tween.to, blend));
            break;
        case Tween::Kind::AnchoredMove: {
            auto* rect = target.GetComponent<UiRect>();
            if (!rect) MissingComponent(target, "UiRect");
            const Vec3 p = Blend(tween.from, tween.to, blend);
            rect->anchoredPosition = {p.x, p.y};
            break;
        }
        case Tween::Kind::Scale:
            node.SetLocalScale(Blend(tween.from, tween.to, blend));
            break;
        case Tween::Kind::Rotate:
            // The angles are blended per axis before the quaternion is built, so 0 to 360 makes a
            // full turn, passing 180 halfway, where blending two quaternions would see equal ends.
            node.SetLocalRotation(Quat::Euler(Blend(tween.from, tween.to, blend)));
            break;
        case Tween::Kind::Color:
            SetColor(target, Lerp(tween.fromColor, tween.toColor, blend));
            break;
        case Tween::Kind::Alpha:
            SetAlpha(target, Lerp(tween.from.x, tween.to.x, blend));
            break;
    }
}

void TweenPlayer::Describe(TypeBuilder& t) {
    // Registers the authored settings and the playback operations; the running state (_time,
    // _playing, _direction) is left out.
    t.Field("tweens", &TweenPlayer::tweens)
        .Field("playOnStart", &TweenPlayer::playOnStart)
        .Field("useUnscaledTime", &TweenPlayer::useUnscaledTime)
        .Field("loop", &TweenPlayer::loop)
        .Operation("Play", &TweenPlayer::Play)
        .Operation("PlayAt", &TweenPlayer::PlayAt)
        .Operation("Rewind", &TweenPlayer::Rewind)
        .Operation("Stop", &TweenPlayer::Stop);
}

}  // namespace sleigh
