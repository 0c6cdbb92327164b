#pragma once
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "levelgen/CourseLayout.h"
#include "levelgen/SegmentLibrary.h"
#include "levelgen/SegmentShaper.h"
#include "platform/math/RandomService.h"

namespace sleigh {

/// A few shapes of the shipped library, named in course order, shaped without jitter and laid out: a
/// small course on which one step of generation runs by itself.
struct TinyCourse {
    TinyCourse(const std::vector<std::string>& names, float difficulty, float gapWidth = -1.0f)
        : library(SegmentLibrary::Load(std::filesystem::path(SLEIGH_CONTENT_DIR) / "levels/segments.json")),
          layout(library.track.friction) {
        library.jitter = 0.0f;
        std::vector<const ShapeSpec*> row;
        for (const std::string& name : names) {
            const auto shape = std::find_if(library.shapes.begin(), library.shapes.end(),
                                            [&](const ShapeSpec& s) { return s.name == name; });
            if (shape == library.shapes.end()) throw std::runtime_error("no shape " + name);
            if (shape->hasGap && gapWidth >= 0.0f) shape->gapWidth = {gapWidth, gapWidth};
            row.push_back(&*shape);
        }
        RandomService random(1);
        layout.LayOut(SegmentShaper(library, difficulty, random).Shape(row));
    }

    SegmentLibrary library;
    CourseLayout layout;
};

}  // namespace sleigh
