/*
 * Turns one template step into a row of finish steps. FirstFrame clones the template first and
 * lays out the clones second, because Setup pairs whatever endLevelSteps then holds with
 * endLevelConfigs by index. The cursor lastLocalPosition carries the far edge of one step over to
 * the next, so the steps must be laid out in order.
 */
#include "course/FinishLine.h"

#include <string>

#include "course/EndLevelStep.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/ui/TextLabel.h"

namespace sleigh {

namespace {

constexpr float kFirstStepEdge = 2.0f;
constexpr float kStepHeight = 0.3f;
constexpr float kStepDepth = 3.0f;
constexpr float kLabelWidth = 3.0f;  ///< the label's scale x step width, equal on every step

// Provisional places at x = 3, 5, 7 and so on; LayOut replaces them.
Vec3 BuildPosition(int i) { return {3.0f + 2.0f * static_cast<float>(i), 0.0f, 0.0f}; }

}  // namespace

void FinishLine::FirstFrame() {
    BuildSteps();
    Setup();
}

void FinishLine::BuildSteps() {
    if (endLevelSteps.empty()) throw IndexOutOfRange(LogName() + ": no template step");
    EndLevelStep& source = *endLevelSteps.front();
    ContentLibrary& content = Engine::Current().Content();
    endLevelSteps.reserve(endLevelSteps.size() + static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        SceneObject& clone = content.Clone(source.Owner(), &Node());
        clone.Node().SetLocalPosition(BuildPosition(i));
        endLevelSteps.emplace_back(clone.GetComponent<EndLevelStep>());
    }
    // Hidden only after the cloning, then dropped from the list, so that index 0 is the first
    // clone and takes configuration 0.
    source.Owner().SetActive(false);
    endLevelSteps.erase(endLevelSteps.begin());
}

void FinishLine::Setup() {
    lastLocalPosition = {kFirstStepEdge, 0.0f, 0.0f};
    for (size_t k = 0; k < endLevelSteps.size(); ++k) {
        // Surplus configurations are ignored, but a missing one stops the layout after the steps
        // before it have been placed.
        if (k >= endLevelConfigs.size())
            throw IndexOutOfRange(LogName() + ": no configuration for step " + std::to_string(k));
        LayOut(*endLevelSteps[k], endLevelConfigs[k]);
    }
}

void FinishLine::LayOut(EndLevelStep& step, const EndLevelConfig& config) {
    // A width of zero or less would give the label an infinite or mirrored scale.
    if (!(config.scale > 0.0f))
        throw ArgumentOutOfRange("scale " + std::to_string(config.scale) +
                                 " of a finish step must be positive");
    // The cursor moves half a width to the step's centre and half to its far edge: from 2, widths
    // 1 and 2 give centres 2.5 and 4 and leave the cursor at 5.
    const Vec3 halfWidth{config.scale * 0.5f, 0.0f, 0.0f};
    lastLocalPosition = lastLocalPosition + halfWidth;
    step.Setup(config.number, config.color);
    step.Node().SetLocalPosition(lastLocalPosition);
    step.Node().SetLocalScale({config.scale, kStepHeight, kStepDepth});
    step.multiplierText->Node().SetLocalScale({kLabelWidth / config.scale, 1.0f, 1.0f});
    lastLocalPosition = lastLocalPosition + halfWidth;
}

void FinishLine::Describe(TypeBuilder& t) {
    t.Field("endLevelSteps", &FinishLine::endLevelSteps)
        .Field("count", &FinishLine::count, 0, kMaxCount)
        .Field("endLevelConfigs", &FinishLine::endLevelConfigs)
        .Field("activateMultiplier", &FinishLine::activateMultiplier);
}

}  // namespace sleigh
