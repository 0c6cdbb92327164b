/*
 * Pairs a level's gates into rows at level start, then follows the ball's z past them frame by
 * frame. StartLevel rebuilds the rows and zeroes the counts, so it has to run before that level's
 * Frame calls. A row is judged once, from the last herd size seen before it and from which gate's
 * collider is off.
 */
#include "app/GateChoiceWatch.h"

#include <algorithm>
#include <cmath>

#include "course/MultiplierObject.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "sim/GateChoice.h"

namespace sleigh {
namespace {

constexpr float kBefore = 3.0f;  ///< metres before a row's z the herd is read for it (the gates are 1 m deep)
constexpr float kPast = 3.0f;    ///< and past it, when the row is judged

/// A gate that the ball has passed through: it stopped triggering.
bool Taken(const MultiplierObject& gate) {
    const Collider* collider = gate.GetComponent<Collider>();
    return collider && !collider->IsEnabled();
}

}  // namespace

void GateChoiceWatch::StartLevel(Engine& engine) {
    _rows.clear();
    _choices = _better = _upper = 0;
    _found.clear();
    engine.FindAll(_found, true);
    std::sort(_found.begin(), _found.end(), [](const MultiplierObject* a, const MultiplierObject* b) {
        const Vec3 pa = a->Node().Position(), pb = b->Node().Position();
        return pa.z < pb.z || (pa.z == pb.z && pa.y < pb.y);
    });
    // The extra step after a match keeps a gate in one row at most: with z of 10, 10 and 40 the
    // first two pair and the third stays alone.
    for (size_t i = 1; i < _found.size(); ++i) {
        const Vec3 a = _found[i - 1]->Node().Position(), b = _found[i]->Node().Position();
        if (std::abs(b.z - a.z) >= GateChoice::kSameRow) continue;
        _rows.push_back(
            {Ref<MultiplierObject>(_found[i - 1]), Ref<MultiplierObject>(_found[i]), a.z, 0, false});
        ++i;
    }
}

void GateChoiceWatch::Frame(float ballZ, int herd) {
    for (Row& row : _rows) {
        if (row.done) continue;
        // For a row at z 100 the herd is refreshed until z 97, then held; judging waits for z 103.
        if (ballZ < row.z - kBefore) {
            row.herdBefore = herd;
            continue;
        }
        if (ballZ < row.z + kPast) continue;
        row.done = true;
        const MultiplierObject* lower = row.lower.Get();
        const MultiplierObject* upper = row.upper.Get();
        if (!lower || !upper) continue;
        const bool tookUpper = Taken(*upper);
        // Both or neither taken counts as no choice.
        if (Taken(*lower) == tookUpper) continue;
        ++_choices;
        _upper += tookUpper ? 1 : 0;
        const bool upperBetter =
            GateChoice::UpperIsBetter(lower->multiplierValue, upper->multiplierValue, row.herdBefore);
        const bool tie = GateChoice::HerdAfter(lower->multiplierValue, row.herdBefore) ==
                         GateChoice::HerdAfter(upper->multiplierValue, row.herdBefore);
        if (tie || tookUpper == upperBetter) ++_better;
    }
}

}  // namespace sleigh
