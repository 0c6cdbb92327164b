#pragma once
#include <string>

#include "levelgen/CourseLayout.h"
#include "levelgen/GeneratedLevel.h"
#include "levelgen/HerdBudget.h"
#include "levelgen/LevelJson.h"
#include "levelgen/LevelRecipe.h"
#include "levelgen/SegmentLibrary.h"

namespace sleigh {

/// Writes a checked, gated course as a level scene skeleton: the course with its segment templates
/// (each set up by an authoring command), the gates, the scenery, the fail volumes, the take-off checks
/// and gap warnings, the finish area with the finish volume on its first step, the player and the
/// camera, all under one root object named after the level.
class LevelSceneWriter {
public:
    LevelSceneWriter(const SegmentLibrary& library, const LevelRecipe& recipe)
        : _library(library), _recipe(recipe) {}

    /// The skeleton, its authoring commands and the figures of the course; `herd` labelled its gates.
    GeneratedLevel Write(const CourseLayout& layout, const HerdBudget& herd) const;

    /// Good and bad gates differ in shape as well as colour: a rounded green "+", a rounded blue "x", an
    /// angular red "-" or "/". A gate without a label draws one in play, on the "+" look.
    static const char* GateTemplate(const std::string& label);
    /// Gate `index` (from 1) of the course, at its place with its label.
    static LevelJson GateObject(const CourseLayout::Gate& gate, int index);

private:
    LevelJson SegmentTemplate(const CourseLayout::Segment& seg) const;
    LevelJson PlayerObject() const;
    void AddFinish(LevelJson& children, const CourseLayout::Segment& final) const;

    const SegmentLibrary& _library;
    const LevelRecipe& _recipe;
};

}  // namespace sleigh
