/*
 * Defines how a goal's kind is spelled in content, which gates count for it, which values Check
 * accepts and which fields a record holds.
 */
#include "progress/Goal.h"

#include "course/MultiplierObject.h"
#include "platform/content/TypeBuilder.h"

namespace sleigh {

// The names stand in the order of Goal::Kind, so a new kind needs its name at the same position
// and a higher count.
template <>
struct EnumNames<Goal::Kind> {
    static constexpr const char* const names[] = {"GATES",         "HERD_AT_FINISH", "NICE_IN_A_ROW",
                                                  "NICE_LANDINGS", "COINS",          "LEVELS_WON"};
    static constexpr int count = 6;
};

namespace {

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

// Compares only the first gate.size() characters: "x2" counts "x2" and "x20" but not "x". An empty
// gate compares nothing, so it counts any label.
bool Goal::Counts(const std::string& label) const {
    return kind == Kind::GATES && label.compare(0, gate.size(), gate) == 0;
}

// Stops at the first problem, in the order of the tests, and leaves `field` and `problem`
// untouched when there is none.
bool Goal::Check(std::string& field, std::string& problem) const {
    auto fail = [&](const char* where, std::string what) {
        field = where;
        problem = std::move(what);
        return false;
    };
    if (name.empty()) return fail("name", "a goal needs a name");
    for (const char c : name)
        if (!IsNameCharacter(c))
            return fail("name", "\"" + name + "\" may hold only letters, digits and '_'");
    if (text.empty()) return fail("text", "the menu needs a text");
    if (target < 1) return fail("target", std::to_string(target) + " is not 1 or more");
    if (reward < 0) return fail("reward", std::to_string(reward) + " is below 0");
    if (kind != Kind::GATES && !gate.empty()) return fail("gate", "only a GATES goal names a gate");
    // Only the first character is tested, so gate[0] needs the check for an empty gate before it.
    if (!gate.empty() && !MultiplierObject::OperationOf(gate[0]))
        return fail("gate", "\"" + gate + "\" does not start with +, -, x or /");
    return true;
}

void Goal::DescribeRecord(RecordBuilder<Goal>& r) {
    r.Add("name", &Goal::name)
        .Add("text", &Goal::text)
        .Add("kind", &Goal::kind)
        .Add("gate", &Goal::gate)
        .Add("target", &Goal::target)
        .Add("reward", &Goal::reward);
}

}  // namespace sleigh
