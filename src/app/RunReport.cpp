/*
 * Turns the level records of a run into indented JSON text. WriteRunReport builds one object per
 * record, in the order given, and the helpers append their keys to that object, so the order of
 * the statements is the order of the keys in the text. The totals follow the list. Nothing is kept
 * between calls.
 */
#include "app/RunReport.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/Hash.h"

namespace sleigh {
namespace {

/// A figure with three decimals, so the text is identical between runs of the same seed.
nlohmann::ordered_json Fixed3(double value) {
    // Goes through text and back to a number: 1.23456 becomes "1.235" and is stored as 1.235. The
    // value must be finite, since parse throws on "nan" or "inf".
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return nlohmann::ordered_json::parse(text);
}

void WriteHerdFigures(const LevelRecord& r, nlohmann::ordered_json& l) {
    const FormationFigures& f = r.formation;
    l["formation"] = {{"frames", f.frames},
                      {"complete", f.complete},
                      {"maxSleighLag", Fixed3(f.maxSleighLag)},
                      {"deerInView", Fixed3(f.deerInView)}};
    l["leftoverDeer"] = r.leftoverDeer;
}

void WriteBestFigures(const LevelRecord& r, nlohmann::ordered_json& l) {
    // Without a best the keys stay out altogether; with a best whose herd is 0 they are written,
    // but "best" itself is null.
    if (!r.best) return;
    const BestFigures& b = *r.best;
    l["best"] = b.herd > 0 ? nlohmann::ordered_json{{"herd", b.herd}, {"step", b.step}, {"coins", b.coins}}
                           : nlohmann::ordered_json(nullptr);
    l["newBest"] = b.newBest;
    l["stars"] = b.stars;
    l["ghost"] = b.ghost;
}

}  // namespace

std::string WriteRunReport(const std::vector<LevelRecord>& levels, unsigned long long seed,
                           const std::string& bot) {
    nlohmann::ordered_json report;
    report["seed"] = seed;
    if (!bot.empty()) report["bot"] = bot;
    // `list` refers into `report`, whose members ordered_json keeps in a vector, so a key added to
    // `report` during the loop could leave it dangling. The totals are added after its last use.
    auto& list = report["levels"] = nlohmann::ordered_json::array();
    int won = 0;
    for (const LevelRecord& r : levels) {
        nlohmann::ordered_json l;
        l["level"] = r.level;
        // A daily course has no scene in the build: its date names it.
        l["scene"] = r.daily.empty() ? nlohmann::ordered_json(r.scene) : nlohmann::ordered_json(nullptr);
        if (!r.daily.empty()) l["daily"] = r.daily;
        l["result"] = r.result;
        l["herd"] = r.herd;
        l["gatesPassed"] = r.gatesPassed;
        l["boostedTakeOffs"] = r.boostedTakeOffs;
        l["bonusGatesPassed"] = r.bonusGatesPassed;
        l["landings"] = {{"BAD", r.landingsBad}, {"SMOOTH", r.landingsSmooth}, {"NICE", r.landingsNice}};
        l["falls"] = r.falls;
        l["herdMax"] = r.herdMax;
        l["coins"] = r.coins;
        l["sounds"] = r.sounds;
        l["seconds"] = Fixed3(r.seconds);
        l["frames"] = r.frames;
        WriteHerdFigures(r, l);
        l["poseHash"] = Fnv1a::Text(r.poseHash);
        WriteBestFigures(r, l);
        if (r.goalsMet) l["goalsMet"] = *r.goalsMet;
        // A missing value is written as null here, while goalsMet above leaves its key out.
        l["gateLeadSeconds"] = r.gateLeadSeconds ? Fixed3(*r.gateLeadSeconds) : nlohmann::ordered_json();
        l["gateChoices"] = r.gateChoices;
        l["gateChoicesBetter"] = r.gateChoicesBetter;
        l["gateChoicesUpper"] = r.gateChoicesUpper;
        list.push_back(std::move(l));
        won += r.result == "victory" ? 1 : 0;
    }
    report["won"] = won;
    report["played"] = levels.size();
    return report.dump(2) + "\n";
}

}  // namespace sleigh
