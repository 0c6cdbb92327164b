#pragma once
#include <string>

#include "platform/core/EngineSystem.h"

namespace sleigh {

/// Where the course of the day comes from. The program gives one to the engine (it owns the course
/// generator); the game finds it with Engine::FindSystem and never sees how a course is made.
class DailyCourseSource : public EngineSystem {
public:
    /// Today as "YYYY-MM-DD": the device's local date, or the date the run was given.
    virtual std::string Today() = 0;
    /// The run was told to start on the course of Today() (it then needs no level won first).
    virtual bool StartsOnDailyCourse() const = 0;
    /// The scene file of the course of `date` (absolute, or relative to the content folder), made now
    /// when there is none yet or the one there was damaged; empty, with `error` saying what failed, when
    /// it cannot be made.
    virtual std::string SceneFile(const std::string& date, std::string& error) = 0;
};

}  // namespace sleigh
