#pragma once
#include <string>

#include "levelgen/CourseLayout.h"
#include "levelgen/GeneratedLevel.h"
#include "levelgen/HerdBudget.h"
#include "levelgen/LevelJson.h"
#include "levelgen/LevelRecipe.h"
#include "levelgen/SegmentLibrary.h"
#include "levelgen/ThemeBook.h"

namespace sleigh {

/// Writes a checked, gated course as a level scene skeleton: the course with its segment templates
/// (each set up by an authoring command), the gates, the scenery, the fail volumes, the take-off checks
/// and gap warnings, the finish area with the finish volume on its first step, the player and the
/// camera, all under one root object named after the level.
class LevelSceneWriter {
public:
    LevelSceneWriter(const SegmentLibrary& library, const LevelRecipe& recipe)
        : _library(library), _recipe(recipe) {}

    /// Dresses the level in a theme (null: the segment library's plain look); tall scenery keeps out of
    /// `corridor`.
    void Dress(const ThemeSpec* theme, const CameraCorridor& corridor) {
        _theme = theme;
        _corridor = corridor;
    }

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

    // The level's theme.
    const std::vector<SceneryKind>& SceneryKinds() const;
    std::string TrackColor() const;
    /// The theme's tints of the drawn track's walls and fields, on a segment's SplinePath.
    void TintTrack(LevelJson& splinePath) const;
    /// The camera follows the player; with a theme, the rig's Atmosphere carries the theme's light and
    /// air, so the level's own atmosphere is the theme's.
    LevelJson CameraRigComponents() const;
    /// Names the theme and its music in the scene, where the game takes them from.
    LevelJson ThemeObject() const;

    const SegmentLibrary& _library;
    const LevelRecipe& _recipe;
    const ThemeSpec* _theme = nullptr;
    CameraCorridor _corridor;
};

}  // namespace sleigh
