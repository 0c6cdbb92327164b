#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "core/DailyCourseSource.h"
#include "core/DailyDate.h"
#include "levelgen/CourseGenerator.h"

namespace sleigh {

class LevelManifest;

/// Makes the course of the day on the device, offline, with the course generator: its seed is the hash
/// of the date's text, its difficulty grows over the week from that of the kLevelsWonFirst-th easiest
/// shipped level on Monday to the hardest's on Sunday, and it is written (atomically) to
/// daily/YYYY-MM-DD.json in the data folder, where the other days' files are removed. A file is made on its
/// first use in a run and again whenever its bytes are no longer those it was made with (damaged, or gone). A
/// run keeps the day it first took as today, also past midnight, so that its recording can name it.
class DailyCourseMaker : public DailyCourseSource {
public:
    /// Levels won before the menu offers the daily course (the menu's DailyCourse.unlockLevel).
    static constexpr size_t kLevelsWonFirst = 3;

    /// `today`: the day the run takes as today; none: the device's local date when first asked.
    /// `startOnIt`: the run starts on today's course (--daily).
    DailyCourseMaker(std::filesystem::path contentDir, std::filesystem::path dataDir,
                     std::optional<DailyDate> today, bool startOnIt);

    std::string Today() override;
    bool StartsOnDailyCourse() const override { return _startOnIt; }
    /// The day Today() gave, if it was ever asked.
    std::optional<DailyDate> DayGiven() const { return _given ? _today : std::nullopt; }
    std::string SceneFile(const std::string& date, std::string& error) override;

    /// The generator's recipe of a day's course, given the shipped levels.
    static LevelRecipe RecipeFor(const DailyDate& date, const LevelManifest& shipped);
    /// Where a day's course is written in a data folder.
    static std::filesystem::path FileFor(const std::filesystem::path& dataDir, const DailyDate& date);

private:
    /// Generates the course of `date` into its file; false with `error` set when it cannot.
    bool Make(const DailyDate& date, std::string& error);
    void RemoveOtherDays(const DailyDate& date) const;

    std::filesystem::path _contentDir;
    std::filesystem::path _dataDir;
    std::optional<DailyDate> _today;
    bool _startOnIt = false;
    bool _given = false;
    std::map<std::string, uint64_t> _made;  ///< by date: the hash of the file's bytes as made in this run
};

}  // namespace sleigh
