/*
 * Turns the level manifest's JSON into a list of entries and back, and derives the build list from
 * the same entries. Reading goes from Load to Parse, which hands each level to ReadEntry; a bad
 * field ends in Fail, whose exception leaves the caller without a partly read manifest. Writing
 * goes from Text through EntryText and DifficultyText, with the layout built by hand so that field
 * order and one level a line stay fixed. CheckThemes stands apart from Parse because it needs a
 * theme book as well. A new manifest field has to be added to both the reading and the writing
 * path.
 */
#include "levelgen/LevelManifest.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "levelgen/GeneratorInput.h"

namespace sleigh {
namespace {

using nlohmann::json;

// Being noreturn, it lets a caller read the field straight after the check without an else.
[[noreturn]] void Fail(const std::string& where, const std::string& field, const std::string& problem) {
    throw std::runtime_error(where + ": field \"" + field + "\" " + problem);
}

// Each field is tested with contains before it is indexed, because indexing a const json with a
// missing key is undefined.
LevelManifest::Entry ReadEntry(const json& e, const std::string& where) {
    if (!e.is_object()) throw std::runtime_error(where + " must be an object");
    LevelManifest::Entry entry;
    if (!e.contains("scene") || !e["scene"].is_string()) Fail(where, "scene", "must be a scene path");
    entry.scene = e["scene"].get<std::string>();
    if (e.contains("handMade")) {
        if (!e["handMade"].is_boolean()) Fail(where, "handMade", "must be true or false");
        entry.handMade = e["handMade"].get<bool>();
    }
    // A hand-made level keeps the default recipe: generator fields beside the flag are neither
    // checked nor kept, and EntryText drops them on the next write.
    if (entry.handMade) return entry;
    if (!e.contains("name") || !e["name"].is_string()) Fail(where, "name", "must be the level's object name");
    entry.recipe.name = e["name"].get<std::string>();
    // The parser stores a whole number without a minus sign as unsigned, so -1 and 1.0 are both
    // refused here.
    if (!e.contains("seed") || !e["seed"].is_number_unsigned()) Fail(where, "seed", "must be a whole number");
    entry.recipe.seed = e["seed"].get<uint64_t>();
    if (!e.contains("difficulty") || !e["difficulty"].is_number())
        Fail(where, "difficulty", "must be a number");
    entry.recipe.difficulty = e["difficulty"].get<float>();
    if (!(entry.recipe.difficulty >= 0.0f && entry.recipe.difficulty <= 1.0f))
        Fail(where, "difficulty", "must lie in [0, 1]");
    if (e.contains("segments")) {
        if (!e["segments"].is_number_unsigned()) Fail(where, "segments", "must be a whole number");
        entry.recipe.segments = e["segments"].get<int>();
    }
    // Left out, gaps stays -1 (the difficulty decides). A written 0 is a different value, and -1
    // itself cannot be written.
    if (e.contains("gaps")) {
        if (!e["gaps"].is_number_unsigned()) Fail(where, "gaps", "must be a whole number");
        entry.recipe.gaps = e["gaps"].get<int>();
    }
    if (!e.contains("theme") || !e["theme"].is_string() || e["theme"].get<std::string>().empty())
        Fail(where + " (" + entry.recipe.name + ")", "theme", "must name the level's theme");
    entry.recipe.theme = e["theme"].get<std::string>();
    return entry;
}

/// A difficulty as the manifest writes it: the shortest text that reads back as the same float, with a
/// decimal point ("0.0", "0.09", "1.0").
std::string DifficultyText(float difficulty) {
    char text[32];
#if defined(__cpp_lib_to_chars)
    // to_chars adds no terminating zero, so the string is cut at the end it returns.
    const auto [end, error] = std::to_chars(text, text + sizeof text, difficulty);
    std::string out(text, error == std::errc() ? end : text);
#else
    // The browser build's C++ library writes no floating point with to_chars: the fewest digits that
    // read back as the same float.
    std::string out;
    // Nine significant digits bring any float back exactly, so the loop ends with a match at the
    // latest there. 0.25 fails with one digit ("0.2") and stops at two.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(difficulty));
        out = text;
        if (std::strtof(text, nullptr) == difficulty) break;
    }
#endif
    // "1" becomes "1.0", while "1e-05" stays as it is, since ".0" after an exponent would not be a
    // JSON number.
    if (out.find_first_of(".e") == std::string::npos) out += ".0";
    return out;
}

// Strings pass through dump, which adds the quotes and escapes. Segments and gaps are left out at
// their defaults, and ReadEntry then restores those same defaults.
std::string EntryText(const LevelManifest::Entry& e) {
    std::string text = "{\"scene\": " + json(e.scene).dump();
    if (e.handMade) return text + ", \"handMade\": true}";
    text += ", \"name\": " + json(e.recipe.name).dump() + ", \"seed\": " + std::to_string(e.recipe.seed) +
            ", \"difficulty\": " + DifficultyText(e.recipe.difficulty);
    if (e.recipe.segments != 0) text += ", \"segments\": " + std::to_string(e.recipe.segments);
    if (e.recipe.gaps >= 0) text += ", \"gaps\": " + std::to_string(e.recipe.gaps);
    return text + ", \"theme\": " + json(e.recipe.theme).dump() + "}";
}

}  // namespace

LevelManifest LevelManifest::Load(const std::filesystem::path& file) {
    return Parse(GeneratorInput::Read(file, "the level manifest"), file.string());
}

LevelManifest LevelManifest::Parse(const std::string& text, const std::string& name) {
    json data = GeneratorInput::ParseObject(text, name);
    LevelManifest manifest;
    if (data.contains("library")) {
        if (!data["library"].is_string()) Fail(name, "library", "must be a path");
        manifest.library = data["library"].get<std::string>();
    }
    if (data.contains("themes")) {
        if (!data["themes"].is_string()) Fail(name, "themes", "must be a path");
        manifest.themes = data["themes"].get<std::string>();
    }
    if (!data.contains("levels") || !data["levels"].is_array())
        Fail(name, "levels", "must be a list of levels");
    std::set<std::string> scenes;
    for (size_t i = 0; i < data["levels"].size(); ++i) {
        // Levels are counted from 1 in messages, which is also their index in the build list,
        // where the main scene takes 0.
        Entry entry = ReadEntry(data["levels"][i], name + ": level " + std::to_string(i + 1));
        if (!scenes.insert(entry.scene).second)
            throw std::runtime_error(name + ": scene " + entry.scene + " is listed twice");
        manifest.levels.push_back(std::move(entry));
    }
    return manifest;
}

std::string LevelManifest::Text() const {
    std::string text = "{\n  \"library\": " + json(library).dump() +
                       ",\n  \"themes\": " + json(themes).dump() + ",\n  \"levels\": [\n";
    // The last entry gets no comma, as JSON allows none before the closing bracket.
    for (size_t i = 0; i < levels.size(); ++i)
        text += "    " + EntryText(levels[i]) + (i + 1 < levels.size() ? ",\n" : "\n");
    return text + "  ]\n}\n";
}

std::string LevelManifest::BuildListText(const std::string& mainScene) const {
    json scenes = json::array({mainScene});
    for (const Entry& e : levels) scenes.push_back(e.scene);
    return json{{"scenes", scenes}}.dump(2) + "\n";
}

void LevelManifest::CheckThemes(const ThemeBook& book, const std::string& name) const {
    for (size_t i = 0; i < levels.size(); ++i) {
        const Entry& e = levels[i];
        if (e.handMade || book.Find(e.recipe.theme)) continue;
        Fail(name + ": level " + std::to_string(i + 1) + " (" + e.recipe.name + ")", "theme",
             "names \"" + e.recipe.theme + "\", which " + book.file + " does not define (it has " +
                 book.Names() + ")");
    }
}

// Both checks run over the whole list before anything is appended, so a throw leaves the manifest
// unchanged. Hand-made entries are compared by scene alone, as their recipe name is empty once
// read.
void LevelManifest::Add(const std::string& scene, const LevelRecipe& recipe) {
    for (const Entry& e : levels) {
        if (e.scene == scene) throw std::runtime_error("the manifest lists " + scene + " already");
        if (!e.handMade && e.recipe.name == recipe.name)
            throw std::runtime_error("the manifest has a level named " + recipe.name + " already");
    }
    levels.push_back({scene, false, recipe});
}

}  // namespace sleigh
