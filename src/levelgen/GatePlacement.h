#pragma once
#include <string>
#include <vector>

#include "levelgen/CourseLayout.h"
#include "levelgen/HerdBudget.h"
#include "platform/math/RandomService.h"

namespace sleigh {

/// Places a checked course's gates and chooses their labels: a positive gate in the air halfway along
/// the good flight into a shape that asks for one, a negative gate where a weak take-off comes down
/// under the good flight, and a gate in every valley, kept kGateGap apart (the air gates have the first
/// claim, then the weak ones); then the labels from the herd a run can have at each (HerdBudget), with
/// the bonus gates a boosted take-off may leave.
class GatePlacement {
public:
    static constexpr float kGateGap = 32.0f;    ///< metres of z between gates (the authoring check asks 30)
    static constexpr float kGateCentre = 3.0f;  ///< the gate template's trigger box centre above its node
    static constexpr float kGateHeight = 6.0f;  ///< and its height
    static constexpr float kGateDepth = 1.0f;   ///< and its depth along the course

    /// A place where the ball can leave the track: the rim of a gap, or the end of a bend where the track
    /// falls away more steeply.
    struct TakeOffPlace {
        float z;
        float steepest;  ///< the steepest climb (rise per unit) of the bend, along which a take-off leaves
    };

    /// `largestHerd`: the largest herd the camera frames whole; `difficulty` in [0, 1].
    GatePlacement(CourseLayout& layout, int largestHerd, float difficulty)
        : _layout(layout), _largestHerd(largestHerd), _difficulty(difficulty) {}

    /// Fills the layout's gates, labelled with draws from `random`; returns the budget they were
    /// labelled with.
    HerdBudget Place(RandomService& random);
    /// "" when no run can grow a herd larger than the camera frames whole, else what the gates allow.
    std::string CheckHerd(const HerdBudget& herd) const;

    std::vector<TakeOffPlace> TakeOffPlaces() const;
    /// Whether a flight from a place before the gate, landing well enough not to stop the ball, passes
    /// over it (so a run may miss it).
    bool Overflown(const CourseLayout::Gate& g, const std::vector<TakeOffPlace>& places) const;
    static std::vector<HerdBudget::Bonus> Bonuses(const std::vector<TakeOffPlace>& places);

private:
    std::vector<CourseLayout::Gate> WantedGates() const;
    HerdBudget Label(RandomService& random);

    CourseLayout& _layout;
    int _largestHerd;
    float _difficulty;
};

}  // namespace sleigh
