#pragma once
#include <vector>

#include "course/EndLevelConfig.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSingleton.h"
#include "platform/math/Vec3.h"

namespace sleigh {

class EndLevelStep;
class TypeBuilder;

/// The finish area: builds a row of multiplier steps from one template step and lays them out edge to
/// edge along its local x axis, the first one beginning at x = 2.
class FinishLine : public SceneSingleton<FinishLine> {
public:
    std::vector<Ref<EndLevelStep>> endLevelSteps;  ///< authored: the template; after start: the steps
    /// Most finish steps content may ask for; each is a clone made at load.
    static constexpr int kMaxCount = 100;

    int count = 10;                               ///< steps to create
    std::vector<EndLevelConfig> endLevelConfigs;  ///< configuration of step k at index k
    bool activateMultiplier = false;              ///< true once a step has been activated

    /// Clones the template `count` times under this node, hides the template, lays out the row.
    void FirstFrame() override;

    static void Describe(TypeBuilder& t);

private:
    void BuildSteps();
    void Setup();
    void LayOut(EndLevelStep& step, const EndLevelConfig& config);

    Vec3 lastLocalPosition;  ///< the layout cursor, local to this node
};

}  // namespace sleigh
