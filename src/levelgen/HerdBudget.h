#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/math/RandomService.h"

namespace sleigh {

/// Chooses the labels of a course's gates from the herd a run can have when it gets there, so that no
/// run grows a herd larger than the camera shows whole, while the gates that add and multiply still
/// matter. It walks the course from the start and keeps two figures: the most a run can have (every
/// positive gate passed, every negative one missed that a good flight can pass over, a gate left to draw
/// from the herd at its worst, a bonus gate from every boosted take-off that may come) and what a careful
/// run has (the gates on the good flight and in the valleys, the negative ones under the good flight
/// missed). A positive gate may add only what leaves room for the positive gates and the bonus gates
/// still to come; "x2" stands only where doubling the most fits; a gate is left to draw from the herd
/// only where its worst draw fits; a negative gate takes a share of what a careful run has there, and a
/// valley that every run rolls through turns negative more often as the herd nears the largest, so the
/// herd shrinks there and the gates after it can add again. A choice row offers "x2" against an add near
/// the careful herd; before one the herd stays within half the largest, so its doubling fits.
class HerdBudget {
public:
    /// The herd a run starts with: the sleigh and two deer.
    static constexpr int kStartHerd = 3;

    /// Where a gate stands: in the air on the good flight, on the ground where a weak flight comes down,
    /// in a valley that every run rolls through, or in a choice row: two gates one above the other, the
    /// lower one on the ground for a ball that dives, the upper one on the good flight (the lower comes
    /// first in the list, the upper right after it).
    enum class Place { AIR, WEAK, VALLEY, CHOICE };
    struct Gate {
        float z = 0.0f;
        Place place = Place::VALLEY;
        bool avoidable = false;  ///< a flight that lands well can pass over it (a weak-flight gate always)
    };
    /// A take-off place where a boosted take-off may leave a bonus gate of up to `most` deer.
    struct Bonus {
        float z = 0.0f;
        int most = 0;
    };

    /// `largest`: the largest herd the camera frames whole; `difficulty` in [0, 1].
    HerdBudget(int largest, float difficulty) : _largest(largest), _difficulty(difficulty) {}

    /// The labels of `gates` (in course order), "" for a gate that draws its label from the herd when
    /// the ball comes near.
    std::vector<std::string> Label(const std::vector<Gate>& gates, const std::vector<Bonus>& bonuses,
                                   RandomService& random);
    /// The most a run can have at the end of the course labelled last.
    int Most() const { return _most; }
    /// The most a run can have anywhere on it (a valley every run rolls through may take from it later).
    int Highest() const { return _highest; }
    /// What a careful run has there.
    int Careful() const { return _careful; }

    /// The most a herd of at most `most` can have after passing a gate showing `label` ("" draws from the
    /// herd); a negative gate may be missed, so it takes nothing from the most.
    static int MostAfter(const std::string& label, int most);

private:
    enum class Sign { PLUS, MINUS, DRAWN };

    Sign DrawSign(const Gate& gate, int room, RandomService& random) const;
    /// The lower and the upper label of a choice row: "x2" and an add near the careful herd (so adding
    /// pays more while the herd is small, doubling once it is large), on either height; where doubling
    /// does not fit, two different adds.
    std::pair<std::string, std::string> Choice(int room, RandomService& random) const;
    std::string Positive(const Gate& gate, int room, RandomService& random) const;
    std::string Negative(const Gate& gate, RandomService& random) const;
    static int CarefulAfter(const std::string& label, int careful);

    int _largest;
    int _limit = 0;  ///< the largest the gate being labelled may grow the herd to
    float _difficulty;
    int _most = kStartHerd;
    int _careful = kStartHerd;
    int _highest = kStartHerd;
};

}  // namespace sleigh
