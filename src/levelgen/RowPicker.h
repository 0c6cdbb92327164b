#pragma once
#include <string>
#include <vector>

#include "levelgen/SegmentLibrary.h"
#include "platform/math/RandomService.h"

namespace sleigh {

struct LevelRecipe;

/// Picks a level's row of segment shapes from the library: a first one, middle ones whose difficulty
/// range holds the level's and that may follow the lip before (never the same shape twice in a row, a
/// dive lesson only where a gap is asked for), and a last one. The search is depth-first in a random
/// order where heavier shapes tend to come first.
class RowPicker {
public:
    RowPicker(const SegmentLibrary& library, const LevelRecipe& recipe, RandomService& random)
        : _library(library), _recipe(recipe), _random(random) {}

    /// Throws std::runtime_error naming the level when no row fits.
    std::vector<const ShapeSpec*> Pick();
    /// The middle segments a row has: the recipe's count, else four and more with the difficulty.
    int MiddleCount() const;
    /// Gaps the row has at least: the recipe's count, else one from a difficulty of 0.15 and more with it.
    int GapCount(int middle) const;

    /// The shape `random` picks with the chance of its weight.
    static const ShapeSpec& PickWeighted(RandomService& random, const std::vector<const ShapeSpec*>& shapes);

private:
    static constexpr int kRowSearchSteps = 20000;

    float D() const;
    bool Allowed(const ShapeSpec& s, ShapeSpec::Place place) const;
    std::vector<const ShapeSpec*> Candidates(ShapeSpec::Place place, const std::string& lip,
                                             const std::string& notAfter) const;
    std::vector<const ShapeSpec*> WeightedOrder(std::vector<const ShapeSpec*> shapes);
    bool PickMiddle(int left, int gapsLeft);

    const SegmentLibrary& _library;
    const LevelRecipe& _recipe;
    RandomService& _random;
    std::vector<const ShapeSpec*> _row;
    int _rowSearchLeft = 0;  ///< rows the search may still try, so a library that fits no row fails fast
};

}  // namespace sleigh
