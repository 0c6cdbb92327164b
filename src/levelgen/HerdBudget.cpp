#include "levelgen/HerdBudget.h"

#include <algorithm>
#include <cmath>

namespace sleigh {
namespace {

constexpr int kKeptPerShare = 3;      ///< deer of room kept for each share of the gates still to come
constexpr int kLeastAdd = 2;          ///< the smallest "+" a valley gate shows
constexpr int kValleyMostAdd = 6;     ///< and the largest
constexpr int kAirLeastAdd = 3;       ///< the smallest "+" a gate on the good flight shows
constexpr int kMostAdd = 10;          ///< and the largest
constexpr int kDrawnMostAdd = 10;     ///< a gate drawn from the herd adds at most this, or doubles the herd
constexpr float kDoubling = 0.4f;     ///< chance of "x2" on a positive valley gate where doubling fits
constexpr float kAirDoubling = 0.7f;  ///< and on the good flight
constexpr float kValleyMinus = 0.1f;  ///< chance of a negative valley gate on the easiest course
constexpr float kValleyMinusHard = 0.2f;     ///< more on the hardest
constexpr float kValleyMinusFull = 0.35f;    ///< more where every run rolls through past half the largest
constexpr float kDrawn = 0.5f;               ///< chance that another valley gate draws from the herd
constexpr int kLeastTakenFrom = 6;           ///< the smallest careful herd a valley takes from
constexpr int kHalvedFrom = 10;              ///< the smallest careful herd a gate may halve
constexpr float kWeakHalves = 0.5f;          ///< chance of "/2" under the good flight
constexpr float kValleyHalves = 0.15f;       ///< and in a valley
constexpr int kMostTaken = 10;               ///< the largest "-" a gate shows
constexpr float kChoiceDoublingHigh = 0.5f;  ///< chance that a choice row's "x2" is the upper gate
constexpr int kChoiceAddSpread = 2;          ///< a choice row's add lies this far about the careful herd
constexpr float kWeakTakesLeast = 0.25f;  ///< the share of the careful herd a "-" under the good flight takes
constexpr float kWeakTakesMost = 0.45f;
constexpr float kValleyTakesLeast = 0.15f;  ///< and one in a valley
constexpr float kValleyTakesMost = 0.35f;

int Number(const std::string& label) { return label.size() > 1 ? std::stoi(label.substr(1)) : 0; }

/// A gate's claim on the room left: the good flight's gates two, the valleys' one, each gate of a choice
/// row one.
int Shares(HerdBudget::Place place) {
    switch (place) {
        case HerdBudget::Place::AIR:
            return 2;
        case HerdBudget::Place::VALLEY:
        case HerdBudget::Place::CHOICE:
            return 1;
        case HerdBudget::Place::WEAK:
            break;
    }
    return 0;
}

int Share(int herd, float share, int least, int most) {
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(herd) * share)), least, most);
}

}  // namespace

std::vector<std::string> HerdBudget::Label(const std::vector<Gate>& gates, const std::vector<Bonus>& bonuses,
                                           RandomService& random) {
    _most = _careful = _highest = kStartHerd;
    std::vector<std::string> labels;
    size_t bonus = 0;
    for (size_t i = 0; i < gates.size(); ++i) {
        const Gate& gate = gates[i];
        for (; bonus < bonuses.size() && bonuses[bonus].z <= gate.z; ++bonus) _most += bonuses[bonus].most;
        _highest = std::max(_highest, _most);
        // What the rest of the course may still add: its bonus gates, and a few deer for each gate that
        // may turn out positive (fewer where many share what is left).
        // Before a choice row the herd stays within half the largest, so its doubling fits.
        const bool rowAhead = std::any_of(gates.begin() + static_cast<std::ptrdiff_t>(i), gates.end(),
                                          [](const Gate& g) { return g.place == Place::CHOICE; });
        _limit = rowAhead && gate.place != Place::CHOICE ? _largest / 2 : _largest;
        int spare = _limit - _most;
        for (size_t b = bonus; b < bonuses.size(); ++b) spare -= bonuses[b].most;
        int shares = 0;  // the gates still to come that may add: the good flight's count twice
        for (size_t j = i + 1; j < gates.size(); ++j) shares += Shares(gates[j].place);
        const int kept = std::clamp(spare / (shares + std::max(Shares(gate.place), 1)), 1, kKeptPerShare);
        const int room = spare - kept * shares;
        if (gate.place == Place::CHOICE && i + 1 < gates.size() && gates[i + 1].place == Place::CHOICE) {
            // A run takes one gate of the row, and a careful one the better for its herd.
            const auto [lower, upper] = Choice(room, random);
            _most = std::max(MostAfter(lower, _most), MostAfter(upper, _most));
            _highest = std::max(_highest, _most);
            _careful = std::max(CarefulAfter(lower, _careful), CarefulAfter(upper, _careful));
            labels.push_back(lower);
            labels.push_back(upper);
            ++i;
            continue;
        }
        std::string label;
        switch (DrawSign(gate, room, random)) {
            case Sign::MINUS:
                label = Negative(gate, random);
                break;
            case Sign::DRAWN:
                label = MostAfter("", _most) - _most <= room ? "" : Positive(gate, room, random);
                break;
            case Sign::PLUS:
                label = Positive(gate, room, random);
                break;
        }
        const bool negative = !label.empty() && (label[0] == '-' || label[0] == '/');
        _most = negative && !gate.avoidable ? CarefulAfter(label, _most) : MostAfter(label, _most);
        _highest = std::max(_highest, _most);
        if (gate.place != Place::WEAK) _careful = CarefulAfter(label, _careful);
        labels.push_back(label);
    }
    for (; bonus < bonuses.size(); ++bonus) _most += bonuses[bonus].most;
    _highest = std::max(_highest, _most);
    return labels;
}

int HerdBudget::MostAfter(const std::string& label, int most) {
    if (label.empty()) return std::max(2 * most, most + kDrawnMostAdd);
    switch (label[0]) {
        case '+':
            return most + Number(label);
        case 'x':
            return most * Number(label);
        default:
            return most;
    }
}

int HerdBudget::CarefulAfter(const std::string& label, int careful) {
    if (label.empty()) return careful;  // drawn when the ball comes near: as likely to give as to take
    const int n = Number(label);
    switch (label[0]) {
        case '+':
            return careful + n;
        case 'x':
            return careful * n;
        case '-':
            return std::max(1, careful - n);
        case '/':
            return n > 0 ? std::max(1, careful / n) : 1;
        default:
            return careful;
    }
}

HerdBudget::Sign HerdBudget::DrawSign(const Gate& gate, int room, RandomService& random) const {
    switch (gate.place) {
        case Place::AIR:
        case Place::CHOICE:  // a choice row's gate on its own (the other did not fit)
            return Sign::PLUS;
        case Place::WEAK:
            return Sign::MINUS;
        case Place::VALLEY:
            break;
    }
    // Negative more often on harder courses, and where every run rolls through while the herd nears the
    // largest; else drawn from the herd when the ball comes near, else a positive one.
    float minus = kValleyMinus + kValleyMinusHard * _difficulty;
    if (!gate.avoidable && 2 * _most > _limit) minus += kValleyMinusFull;
    if (!gate.avoidable && room < kLeastAdd) minus = 1.0f;
    if (_careful < kLeastTakenFrom) minus = 0.0f;
    if (random.Value01() < minus) return Sign::MINUS;
    return random.Value01() < kDrawn ? Sign::DRAWN : Sign::PLUS;
}

std::string HerdBudget::Positive(const Gate& gate, int room, RandomService& random) const {
    // The good flight's gates are the reward for flying well: they double more often and add more.
    const bool air = gate.place == Place::AIR;
    if (_most <= room && random.Value01() < (air ? kAirDoubling : kDoubling)) return "x2";
    // A small herd gets a few deer, a larger one more, as far as the room goes.
    const int top = std::clamp(room, 1, air ? kMostAdd : kValleyMostAdd);
    const int bottom = std::min(top, std::max(air ? kAirLeastAdd : kLeastAdd, _most / (air ? 4 : 6)));
    return "+" + std::to_string(random.Range(bottom, top + 1));
}

std::pair<std::string, std::string> HerdBudget::Choice(int room, RandomService& random) const {
    const int top = std::clamp(room, 1, kMostAdd);
    const bool doublingHigh = random.Value01() < kChoiceDoublingHigh;
    if (_most <= room) {
        const int add = std::clamp(_careful + random.Range(-kChoiceAddSpread, kChoiceAddSpread + 1),
                                   std::min(kAirLeastAdd, top), top);
        const std::string plus = "+" + std::to_string(add);
        return doublingHigh ? std::pair{plus, std::string("x2")} : std::pair{std::string("x2"), plus};
    }
    const int small = random.Range(1, std::max(1, top / 2) + 1);
    const int large = small < top ? random.Range(small + 1, top + 1) : small;
    const std::string a = "+" + std::to_string(small), b = "+" + std::to_string(large);
    return doublingHigh ? std::pair{a, b} : std::pair{b, a};
}

std::string HerdBudget::Negative(const Gate& gate, RandomService& random) const {
    // Under the good flight a weak one costs a good part of the herd; in a valley every run pays less.
    if (gate.place == Place::WEAK) {
        if (_careful >= kHalvedFrom && random.Value01() < kWeakHalves) return "/2";
        return "-" +
               std::to_string(Share(_careful, random.Range(kWeakTakesLeast, kWeakTakesMost), 2, kMostTaken));
    }
    if (_careful >= kHalvedFrom && random.Value01() < kValleyHalves) return "/2";
    return "-" +
           std::to_string(Share(_careful, random.Range(kValleyTakesLeast, kValleyTakesMost), 2, kMostTaken));
}

}  // namespace sleigh
