/*
 * Lays out a level's course as segments holding a list of (dz, drop) steps, with one segment for
 * each shape in the row and a flat one after them. In each segment the first step is the gap slot,
 * and it is zero when there is no gap. The slope angle carries over from piece to piece but starts
 * afresh from the shape's entry angle in each segment. Jitter draws from the shared random service
 * in piece order, so reordering the loops changes the course a seed gives.
 */
#include "levelgen/SegmentShaper.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "levelgen/LevelJson.h"
#include "platform/math/MathUtil.h"

namespace sleigh {

std::vector<CourseLayout::Segment> SegmentShaper::Shape(const std::vector<const ShapeSpec*>& row) {
    std::vector<CourseLayout::Segment> segments;
    for (size_t i = 0; i < row.size(); ++i)
        segments.push_back(ShapeSegment(*row[i], static_cast<int>(i) + 1));
    CourseLayout::Segment final;
    final.name = "Final";
    const float half = _library.finalLength * 0.5f;
    final.steps = {{0.0f, 0.0f}, {half, 0.0f}, {half, 0.0f}};
    segments.push_back(std::move(final));
    return segments;
}

CourseLayout::Segment SegmentShaper::ShapeSegment(const ShapeSpec& shape, int index) {
    const float d = _difficulty;
    CourseLayout::Segment seg;
    seg.shape = &shape;
    seg.name = shape.name;
    seg.name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(seg.name[0])));
    seg.name += std::to_string(index);
    if (shape.hasGap) {
        seg.steps.push_back({Round3(shape.gapWidth.At(d)), Round3(-shape.gapDrop.At(d))});
    } else {
        seg.steps.push_back({0.0f, 0.0f});
    }
    float z = seg.steps.front()[0];
    float angle = shape.entry.At(d);
    for (const PieceSpec& piece : shape.pieces) {
        const float jitter = _library.jitter > 0.0f ? _random.Range(-_library.jitter, _library.jitter) : 0.0f;
        const float length = piece.length.At(d) * (1.0f + jitter);
        const float end = piece.angle.At(d);
        // Taking 1e-3 off keeps float noise from adding a step: a ratio of 5.0000005 gives 5, not
        // 6.
        const int n = std::max(1, static_cast<int>(std::ceil(length / _library.step - 1e-3f)));
        const float dz = length / static_cast<float>(n);
        if (piece.gate == "valley") seg.valleys.push_back(z + length * 0.5f);
        for (int i = 0; i < n; ++i) {
            // The slope is sampled at the middle of each step: going from 0 to 20 degrees in 4
            // steps gives 2.5, 7.5, 12.5 and 17.5.
            const float mid = angle + (end - angle) * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
            seg.steps.push_back({Round3(dz), Round3(dz * std::tan(mid * kDeg2Rad))});
        }
        z += length;
        angle = end;
    }
    return seg;
}

}  // namespace sleigh
