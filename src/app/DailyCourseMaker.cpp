/*
 * Makes a day's course on demand and keeps its file trustworthy for the length of a run. SceneFile
 * parses the date and returns the file at once if this run made it and its bytes still hash the
 * same; otherwise Make loads the shipped levels, draws a recipe from them with RecipeFor,
 * generates and writes the scene, and notes its hash in _made. That map also tells RemoveOtherDays
 * which files to spare.
 */
#include "app/DailyCourseMaker.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "levelgen/LevelManifest.h"
#include "levelgen/SegmentLibrary.h"
#include "levelgen/ThemeBook.h"
#include "platform/content/ContentLimits.h"
#include "platform/core/Hash.h"
#include "platform/core/TextFile.h"

namespace sleigh {

namespace fs = std::filesystem;

namespace {

constexpr const char* kManifest = "levels/manifest.json";
constexpr const char* kFolder = "daily";

/// The hash of a file's bytes; none when it cannot be read.
std::optional<uint64_t> FileHash(const fs::path& file) {
    try {
        // A file over the size limit or one that cannot be opened ends up as no hash, which equals
        // no stored hash, so SceneFile makes the course again.
        return Fnv1a().Add(TextFile::ReadText(file, ContentLimits::kMaxFileBytes)).Value();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

DailyCourseMaker::DailyCourseMaker(fs::path contentDir, fs::path dataDir, std::optional<DailyDate> today,
                                   bool startOnIt)
    : _contentDir(std::move(contentDir)),
      _dataDir(std::move(dataDir)),
      _today(today),
      _startOnIt(startOnIt) {}

std::string DailyCourseMaker::Today() {
    // Fixed at the first call, so later calls give the same day even after midnight. _given is set
    // apart from _today because a day handed to the constructor does not count as given until it
    // is asked for.
    if (!_today) _today = DailyDate::Local(std::time(nullptr));
    _given = true;
    return _today->Text();
}

fs::path DailyCourseMaker::FileFor(const fs::path& dataDir, const DailyDate& date) {
    return dataDir / kFolder / (date.Text() + ".json");
}

LevelRecipe DailyCourseMaker::RecipeFor(const DailyDate& date, const LevelManifest& shipped) {
    std::vector<float> difficulties;
    for (const LevelManifest::Entry& level : shipped.levels)
        if (!level.handMade) difficulties.push_back(level.recipe.difficulty);
    std::sort(difficulties.begin(), difficulties.end());
    // Also keeps the list from being empty, which the index below and back() rely on.
    if (difficulties.empty()) difficulties.push_back(0.5f);  // no generated level to go by
    // The daily course opens once the first levels are won: Monday plays like the last of them.
    const float easiest = difficulties[std::min(difficulties.size(), kLevelsWonFirst) - 1];
    // With sorted difficulties 0.1, 0.2, 0.3 and 0.9, easiest is the third, 0.3, and hardest 0.9.
    // Weekday 0 then gives 0.3, weekday 3 gives 0.6 and weekday 6 gives 0.9. With only two levels
    // the second is both ends, so every day is equally hard.
    const float hardest = difficulties.back();
    LevelRecipe recipe;
    recipe.name = "Daily";
    recipe.seed = date.Seed();
    recipe.difficulty = easiest + (hardest - easiest) * static_cast<float>(date.Weekday()) / 6.0f;
    // Dressed as the shipped level nearest in difficulty is.
    float nearest = 2.0f;
    for (const LevelManifest::Entry& level : shipped.levels) {
        const float off = std::abs(level.recipe.difficulty - recipe.difficulty);
        // On a tie the level listed first keeps its theme, since an equal distance does not
        // replace it. With no generated level the theme stays empty.
        if (level.handMade || off >= nearest) continue;
        nearest = off;
        recipe.theme = level.recipe.theme;
    }
    return recipe;
}

std::string DailyCourseMaker::SceneFile(const std::string& text, std::string& error) {
    const std::optional<DailyDate> date = DailyDate::Parse(text);
    if (!date) {
        error = "\"" + text + "\" is not a date (YYYY-MM-DD)";
        return {};
    }
    const fs::path file = FileFor(_dataDir, *date);
    const auto made = _made.find(date->Text());
    // A file left by an earlier run has no entry in _made, so it is generated anew rather than
    // loaded as it is.
    if (made != _made.end() && FileHash(file) == made->second) return file.string();
    if (!Make(*date, error)) return {};
    return file.string();
}

bool DailyCourseMaker::Make(const DailyDate& date, std::string& error) {
    const fs::path file = FileFor(_dataDir, date);
    try {
        const LevelManifest shipped = LevelManifest::Load(_contentDir / kManifest);
        const SegmentLibrary library = SegmentLibrary::Load(_contentDir / shipped.library);
        const ThemeBook themes = ThemeBook::Load(_contentDir / shipped.themes);
        // The generator keeps a reference to the library and a pointer to the themes, so both must
        // live until Generate returns.
        const GeneratedLevel level = CourseGenerator(library, &themes).Generate(RecipeFor(date, shipped));
        fs::create_directories(file.parent_path());
        const AuthorResult written = CourseGenerator::Write(_contentDir, file.string(), level);
        // Failed authoring commands are reported by exit code, while loading and generating throw;
        // both ways end in `error` and false.
        if (written.exitCode != 0) {
            error = written.message;
            return false;
        }
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    // Hashed from the file on disk, not from the text in memory, so that later checks in SceneFile
    // compare like with like.
    const std::optional<uint64_t> hash = FileHash(file);
    if (!hash) {
        error = file.string() + " cannot be read back";
        return false;
    }
    _made[date.Text()] = *hash;
    RemoveOtherDays(date);
    return true;
}

void DailyCourseMaker::RemoveOtherDays(const DailyDate& date) const {
    // Only files named as a day's course go: anything else in the folder is left alone.
    std::error_code ec;
    const fs::path folder = _dataDir / kFolder;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const fs::path& path = it->path();
        const std::string stem = path.stem().string();
        if (path.extension() != ".json" || !DailyDate::Parse(stem) || stem == date.Text()) continue;
        // Without this, asking for a second date would delete the first one's scene while the run
        // can still go back to it.
        if (_made.count(stem)) continue;  // a course this run made and may still load
        std::error_code ignored;
        fs::remove(path, ignored);
    }
}

}  // namespace sleigh
