#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sleigh {

/// The herd as the player saw it through one level, from its in-game frames with at least one deer.
struct FormationFigures {
    long frames = 0;            ///< in-game frames with at least one deer
    long complete = 0;          ///< of them, frames whose formation pass placed the whole herd
    float maxSleighLag = 0.0f;  ///< largest distance from the sleigh to its laid-out place, world units
    double deerInView = 0.0;    ///< mean share of the deer inside the main camera's view, 0..1
};

/// The level's best run as the level ended: the stored best after it, whether this run set it, whether a
/// ghost of the best before ran beside it, and its stars (0 when lost).
struct BestFigures {
    int herd = 0;  ///< the best's herd at the finish; 0: the level was never won
    int step = 0;
    int coins = 0;
    bool newBest = false;
    bool ghost = false;
    int stars = 0;
};

/// What happened in one level of a run.
struct LevelRecord {
    int level = 0;             ///< the stored level number when the run started (counted from 0)
    int scene = 0;             ///< build index of its scene
    std::string daily;         ///< the date of the daily course played, "YYYY-MM-DD"; empty for a level
    std::string result;        ///< "victory" or "failed"
    int herd = 0;              ///< herd size at the end (sleigh included)
    int gatesPassed = 0;       ///< every gate passed, bonus gates included
    int boostedTakeOffs = 0;   ///< take-offs that were boosted (each places a bonus gate)
    int bonusGatesPassed = 0;  ///< bonus gates the ball flew through
    int landingsBad = 0;
    int landingsSmooth = 0;
    int landingsNice = 0;
    int falls = 0;    ///< times the ball entered a fail volume
    int herdMax = 0;  ///< the largest herd of the level (sleigh included)
    int coins = 0;    ///< coin balance once the level's page was left and its reward coins had landed
    std::map<std::string, int> sounds;  ///< sounds started from the start of the run until then, by id
    double seconds = 0.0;               ///< game seconds from the start of the run to its end
    long frames = 0;
    FormationFigures formation;
    int leftoverDeer = 0;             ///< deer objects alive at the level's start beyond its herd
    uint64_t poseHash = 0;            ///< PoseHash() of the ball and the herd as the level ended
    std::optional<BestFigures> best;  ///< none when the game keeps no best runs
    /// The names of the goals the level met (its page's coins included); none when the game has no goals.
    std::optional<std::vector<std::string>> goalsMet;
    /// The shortest game seconds over the level's gates from its label first reading on a 540x960
    /// screen to the ball passing it (GateLeadWatch); none when no gate was passed.
    std::optional<double> gateLeadSeconds;
    int gateChoices = 0;        ///< choice rows passed taking one of their two gates (GateChoiceWatch)
    int gateChoicesBetter = 0;  ///< of those, taking the one that paid more for the herd then
    int gateChoicesUpper = 0;   ///< of those, flying through the upper gate
};

/// The JSON report of a run: the bot that played (left out when a person played), one entry per level
/// that ended, in order. Deterministic text for a seed.
std::string WriteRunReport(const std::vector<LevelRecord>& levels, unsigned long long seed,
                           const std::string& bot = "");

}  // namespace sleigh
