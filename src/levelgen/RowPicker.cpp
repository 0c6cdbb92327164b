/*
 * Builds a row by backtracking: Pick tries a first shape, PickMiddle appends middle shapes and
 * takes them back when the rest cannot be completed, and a last shape closes the row. The row
 * under construction and the step budget are members that Pick resets. The pointers returned lead
 * into the library's shape list, which must outlive them unchanged.
 */
#include "levelgen/RowPicker.h"

#include <algorithm>
#include <stdexcept>

#include "levelgen/LevelRecipe.h"

namespace sleigh {

// Takes each weight in turn off a draw from the total: with weights 1 and 3, a draw of 2.5 leaves
// 1.5 and picks the second. The list must not be empty.
const ShapeSpec& RowPicker::PickWeighted(RandomService& random, const std::vector<const ShapeSpec*>& shapes) {
    float total = 0.0f;
    for (const ShapeSpec* s : shapes) total += s->weight;
    float at = random.Range(0.0f, total);
    for (const ShapeSpec* s : shapes) {
        if (at < s->weight) return *s;
        at -= s->weight;
    }
    // Reached when the draw equals the total or rounding leaves a remainder.
    return *shapes.back();
}

float RowPicker::D() const { return _recipe.difficulty; }

bool RowPicker::Allowed(const ShapeSpec& s, ShapeSpec::Place place) const {
    return s.place == place && s.from <= D() + 1e-4f && D() <= s.to + 1e-4f;
}

std::vector<const ShapeSpec*> RowPicker::Candidates(ShapeSpec::Place place, const std::string& lip,
                                                    const std::string& notAfter) const {
    std::vector<const ShapeSpec*> out;
    for (const ShapeSpec& s : _library.shapes)
        if (Allowed(s, place) && s.Follows(lip) && s.name != notAfter) out.push_back(&s);
    return out;
}

int RowPicker::MiddleCount() const {
    // The factor stays under 3 so that difficulty 1 gives 6, not 7; 0 gives 4 and 0.5 gives 5.
    return _recipe.segments > 0 ? _recipe.segments : 4 + static_cast<int>(2.99f * D());
}

int RowPicker::GapCount(int middle) const {
    // Zero counts as a request; a negative count leaves it to the difficulty, where 0.5 gives 2
    // and 1 gives 3.
    if (_recipe.gaps >= 0) return std::min(middle, _recipe.gaps);
    return D() < 0.15f ? 0 : std::min(middle, 1 + static_cast<int>(D() * 2.5f));
}

std::vector<const ShapeSpec*> RowPicker::Pick() {
    _row.clear();
    const int middle = MiddleCount();
    const int gaps = GapCount(middle);
    std::vector<const ShapeSpec*> firsts;
    for (const ShapeSpec& s : _library.shapes)
        if (Allowed(s, ShapeSpec::Place::FIRST)) firsts.push_back(&s);
    // One budget covers all first shapes; once it is spent, further PickMiddle calls fail at once
    // and Pick throws.
    _rowSearchLeft = kRowSearchSteps;
    for (const ShapeSpec* first : WeightedOrder(firsts)) {
        _row.assign(1, first);
        if (PickMiddle(middle, gaps)) return _row;
    }
    throw std::runtime_error(_recipe.name + ": no row of " + std::to_string(middle) + " segments with " +
                             std::to_string(gaps) + " gaps can be built from the library at this difficulty");
}

std::vector<const ShapeSpec*> RowPicker::WeightedOrder(std::vector<const ShapeSpec*> shapes) {
    std::vector<const ShapeSpec*> order;
    while (!shapes.empty()) {
        const ShapeSpec& picked = PickWeighted(_random, shapes);
        order.push_back(&picked);
        std::erase(shapes, &picked);
    }
    return order;
}

/// Fills the rest of the row: `left` middle segments of which at least `gapsLeft` have a gap, then a last
/// one that may follow.
bool RowPicker::PickMiddle(int left, int gapsLeft) {
    const ShapeSpec& before = *_row.back();
    if (--_rowSearchLeft < 0) return false;
    if (left == 0) {
        if (gapsLeft > 0) return false;
        const std::vector<const ShapeSpec*> lasts = Candidates(ShapeSpec::Place::LAST, before.lip, "");
        if (lasts.empty()) return false;
        _row.push_back(&PickWeighted(_random, lasts));
        return true;
    }
    // A segment has one gap at most, so too few are left to reach the count.
    if (gapsLeft > left) return false;
    for (const ShapeSpec* next :
         WeightedOrder(Candidates(ShapeSpec::Place::MIDDLE, before.lip, before.name))) {
        if (next->gapKind == "dive" && gapsLeft <= 0) continue;  // a lesson only where a gap is asked for
        _row.push_back(next);
        if (PickMiddle(left - 1, gapsLeft - (next->IsGap() ? 1 : 0))) return true;
        _row.pop_back();
    }
    return false;
}

}  // namespace sleigh
