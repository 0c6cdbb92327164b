#pragma once
#include <vector>

#include "levelgen/CourseLayout.h"
#include "levelgen/SegmentLibrary.h"
#include "platform/math/RandomService.h"

namespace sleigh {

/// Turns a row of shapes into segments of track steps: each piece's length (varied by the library's
/// jitter) cut into steps of about the library's step, the slope moving evenly from the angle before to
/// the piece's; a gap first where the shape has one; the flat run-out after the last.
class SegmentShaper {
public:
    SegmentShaper(const SegmentLibrary& library, float difficulty, RandomService& random)
        : _library(library), _difficulty(difficulty), _random(random) {}

    /// The segments of `row`, named after their shapes and places ("Roller2"), then "Final".
    std::vector<CourseLayout::Segment> Shape(const std::vector<const ShapeSpec*>& row);
    CourseLayout::Segment ShapeSegment(const ShapeSpec& shape, int index);

private:
    const SegmentLibrary& _library;
    float _difficulty;
    RandomService& _random;
};

}  // namespace sleigh
