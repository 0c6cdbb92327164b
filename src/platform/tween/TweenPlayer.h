#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"
#include "platform/tween/Easing.h"

namespace sleigh {

class TypeBuilder;
template <class S>
class RecordBuilder;

/// One authored tween: a property of a target object animated from `from` to `to` over `duration`
/// seconds after `delay` seconds, shaped by an ease (or by `curve` when it has keys).
struct Tween {
    enum class Kind {
        LocalMove,     ///< node local position (Vec3)
        AnchoredMove,  ///< UiRect anchored position (x, y of the vectors)
        Scale,         ///< node local scale (Vec3)
        Rotate,        ///< node local Euler angles in degrees (Vec3)
        Color,         ///< colour of an Image, TextLabel, SpriteRenderer or MeshRenderer (fromColor, toColor)
        Alpha,         ///< alpha of a CanvasGroup, or of the colour of the above (x of the vectors)
    };
    Kind kind = Kind::Scale;
    Ref<SceneObject> target;  ///< null: the TweenPlayer's own object
    Vec3 from;
    Vec3 to{1.0f, 1.0f, 1.0f};
    Rgba fromColor;
    Rgba toColor;
    float duration = 0.3f;  ///< seconds
    float delay = 0.0f;     ///< seconds
    Ease ease = Ease::Linear;
    AnimationCurve curve;  ///< when it has keys: maps progress 0..1 to the blend instead of the ease

    static void DescribeRecord(RecordBuilder<Tween>& r);
};

/// Plays an authored list of tweens together. The timeline runs from 0 to the longest delay + duration.
/// Play runs it forwards from where it stands, Rewind runs it backwards to 0, PlayAt(t) jumps to time t
/// (applying the poses) without starting it, Stop halts it where it is. UI tweens use unscaled time.
class TweenPlayer : public Behaviour {
public:
    std::vector<Tween> tweens;
    bool playOnStart = false;
    bool useUnscaledTime = true;
    bool loop = false;

    void FirstFrame() override;
    void EveryFrame() override;

    void Play();
    void PlayAt(float time);
    void Rewind();
    void Stop();
    bool IsPlaying() const { return _playing; }
    float CurrentTime() const { return _time; }
    float Length() const;

    /// The from- and to-vectors of the first tween (an empty list throws IndexOutOfRange).
    Vec3 FirstFrom() const;
    Vec3 FirstTo() const;
    void SetFirstFrom(Vec3 from);
    void SetFirstTo(Vec3 to);

    static void Describe(TypeBuilder& t);

private:
    void Apply(float time);
    void ApplyOne(const Tween& tween, float blend);

    float _time = 0.0f;
    bool _playing = false;
    int _direction = 1;
};

}  // namespace sleigh
