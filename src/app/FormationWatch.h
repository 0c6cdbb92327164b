#pragma once
#include <string>

#include "app/RunReport.h"

namespace sleigh {

class Engine;
class PlayerSanta;

/// Watches the herd through one level for the run report: how often the formation placed the whole herd,
/// how far the sleigh fell behind its place, how much of the herd the main camera saw, and how many deer
/// of earlier levels were still alive when the level started. Read from the game's state, frame by frame.
class FormationWatch {
public:
    /// A level starts: new figures; returns the deer objects alive beyond the herd of `santa` (if any).
    int StartLevel(const Engine& engine, const PlayerSanta* santa);
    /// One in-game frame, after it ran.
    void Frame(const PlayerSanta* santa);
    const FormationFigures& Figures() const { return _figures; }

    /// The name of the objects the herd clones for its deer.
    static std::string DeerName(const PlayerSanta& santa);

private:
    FormationFigures _figures;
    double _inViewSum = 0.0;
};

}  // namespace sleigh
