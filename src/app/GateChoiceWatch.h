#pragma once
#include <vector>

#include "platform/core/Ref.h"

namespace sleigh {

class Engine;
class MultiplierObject;

/// Watches a level's choice rows (GateChoice) for the run report: when the ball has passed a row, whether
/// it took one of its two gates, and whether that was the one that paid more for the herd it had just
/// before the row.
class GateChoiceWatch {
public:
    /// A level starts: forgets the last one and finds the rows of the one being played.
    void StartLevel(Engine& engine);
    /// One in-game frame, after it ran, with the ball at `ballZ` and a herd of `herd`.
    void Frame(float ballZ, int herd);
    /// Rows passed where the ball took one of the two gates.
    int Choices() const { return _choices; }
    /// Of those, the rows where it took the gate that paid more.
    int Better() const { return _better; }
    /// Of those, the rows where it flew through the upper gate.
    int Upper() const { return _upper; }

private:
    struct Row {
        Ref<MultiplierObject> lower, upper;
        float z = 0.0f;
        int herdBefore = 0;
        bool done = false;
    };

    std::vector<Row> _rows;
    std::vector<MultiplierObject*> _found;
    int _choices = 0;
    int _better = 0;
    int _upper = 0;
};

}  // namespace sleigh
