#pragma once
#include <string>
#include <vector>

#include "levelgen/CourseLayout.h"
#include "levelgen/HerdBudget.h"
#include "levelgen/SceneAuthor.h"
#include "platform/math/RandomService.h"

namespace sleigh {

/// Places a checked course's gates and chooses their labels: a choice row (two gates one above the
/// other: one on the ground that a ball diving off the crest rolls through, one on the good flight high
/// enough above it) on the flight into a segment where one fits, a positive gate in the air halfway along
/// the good flight into a shape that asks for one, a negative gate where a weak take-off comes down
/// under the good flight, and a gate in every valley, kept kGateGap apart (the choice rows have the first
/// claim, then the air gates, then the weak ones); then the labels from the herd a run can have at each
/// (HerdBudget), with the bonus gates a boosted take-off may leave.
class GatePlacement {
public:
    static constexpr float kGateGap = 32.0f;    ///< metres of z between gates (the authoring check asks 30)
    static constexpr float kGateCentre = 3.0f;  ///< the gate template's trigger box centre above its node
    static constexpr float kGateHeight = 6.0f;  ///< and its height
    static constexpr float kGateDepth = 1.0f;   ///< and its depth along the course
    /// How far the good flight stands above the track where a choice row's upper gate goes: its node
    /// the authoring check's stacking height above the lower gate's.
    static constexpr float kChoiceRise = SceneAuthor::kStackedApart + kGateCentre;
    /// Metres of track a ball that dives off the crest rolls on before a choice row's lower gate.
    static constexpr float kChoiceRunIn = 8.0f;
    /// Choice rows a course has at most (the first that fit).
    static constexpr int kChoiceRows = 2;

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
    /// Where a choice row fits on the flight of `jump`: on its careful take-off or the first faster one
    /// that has one (see ChoiceRowAt). Sets the row's z and the upper gate's node height.
    bool ChoiceRow(const CourseLayout::Jump& jump, const std::vector<TakeOffPlace>& places, float& z,
                   float& upper) const;
    /// The row on the flight of a take-off at `speed` that lands well: at its first point at least
    /// kChoiceRise above the track, with no gap under it, at least kChoiceRunIn past where a ball that
    /// dives from the lip at that speed comes down with a good landing, and no take-off place or gap
    /// between.
    bool ChoiceRowAt(const CourseLayout::Jump& jump, float speed, const std::vector<TakeOffPlace>& places,
                     float& z, float& upper) const;

private:
    std::vector<CourseLayout::Gate> WantedGates() const;
    /// The layout's gates from those wanted, kept apart, at most kChoiceRows choice rows, in course order.
    void PlaceWanted(const std::vector<CourseLayout::Gate>& wanted);
    HerdBudget Label(RandomService& random);

    CourseLayout& _layout;
    int _largestHerd;
    float _difficulty;
};

}  // namespace sleigh
