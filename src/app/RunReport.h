#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sleigh {

/// What happened in one level of a run.
struct LevelRecord {
    int level = 0;             ///< the stored level number when the run started (counted from 0)
    int scene = 0;             ///< build index of its scene
    std::string result;        ///< "victory" or "failed"
    int herd = 0;              ///< herd size at the end (sleigh included)
    int gatesPassed = 0;       ///< every gate passed, bonus gates included
    int boostedTakeOffs = 0;   ///< take-offs that were boosted (each places a bonus gate)
    int bonusGatesPassed = 0;  ///< bonus gates the ball flew through
    int landingsBad = 0;
    int landingsSmooth = 0;
    int landingsNice = 0;
    int coins = 0;         ///< coin balance once the level's page was left and its reward coins had landed
    std::map<std::string, int> sounds;  ///< sounds started from the start of the run until then, by id
    double seconds = 0.0;  ///< game seconds from the start of the run to its end
    long frames = 0;
    uint64_t poseHash = 0;  ///< PoseHash() of the ball and the herd as the level ended
};

/// The JSON report of a run: one entry per level that ended, in order. Deterministic text for a seed.
std::string WriteRunReport(const std::vector<LevelRecord>& levels, unsigned long long seed);

}  // namespace sleigh
