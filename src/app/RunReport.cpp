#include "app/RunReport.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace sleigh {

std::string WriteRunReport(const std::vector<LevelRecord>& levels, unsigned long long seed,
                           const std::string& bot) {
    nlohmann::ordered_json report;
    report["seed"] = seed;
    if (!bot.empty()) report["bot"] = bot;
    auto& list = report["levels"] = nlohmann::ordered_json::array();
    int won = 0;
    for (const LevelRecord& r : levels) {
        nlohmann::ordered_json l;
        l["level"] = r.level;
        l["scene"] = r.scene;
        l["result"] = r.result;
        l["herd"] = r.herd;
        l["gatesPassed"] = r.gatesPassed;
        l["boostedTakeOffs"] = r.boostedTakeOffs;
        l["bonusGatesPassed"] = r.bonusGatesPassed;
        l["landings"] = {{"BAD", r.landingsBad}, {"SMOOTH", r.landingsSmooth}, {"NICE", r.landingsNice}};
        l["falls"] = r.falls;
        l["herdMax"] = r.herdMax;
        l["coins"] = r.coins;
        // Fixed decimals keep the text identical between runs of the same seed.
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.3f", r.seconds);
        l["seconds"] = nlohmann::ordered_json::parse(seconds);
        l["frames"] = r.frames;
        list.push_back(std::move(l));
        won += r.result == "victory" ? 1 : 0;
    }
    report["won"] = won;
    report["played"] = levels.size();
    return report.dump(2) + "\n";
}

}  // namespace sleigh
