#pragma once
#include <string>
#include <vector>

#include "levelgen/SceneAuthor.h"

namespace sleigh {

/// A generated level before the authoring commands have built its course.
struct GeneratedLevel {
    std::string skeleton;                        ///< the scene's JSON text
    std::vector<std::string> shapes;             ///< the row of segment shapes, first to last
    std::vector<SceneAuthor::Command> commands;  ///< Setup on every segment template, then PlaceTemplates
    float length = 0.0f;                         ///< metres of z from the start to the end of the run-out
    int gates = 0;
    int gaps = 0;
    int mostHerd = 0;     ///< the largest herd any run can have on the course
    int carefulHerd = 0;  ///< the herd of a careful run at the finish
};

}  // namespace sleigh
