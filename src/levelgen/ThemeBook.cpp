/*
 * Reads the theme file into a ThemeBook and checks it on the way, so that a bad value stops the
 * load with a message saying where it is. Parse checks the camera corridor, then hands each list
 * entry to ReadTheme, which reads the texts, track colours, atmosphere and scenery. The atmosphere
 * is checked here but passed on as JSON text. The first fault throws, so a caller gets a whole
 * book or none.
 */
#include "levelgen/ThemeBook.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

#include "levelgen/GeneratorInput.h"

namespace sleigh {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& where, const std::string& field, const std::string& problem) {
    throw std::runtime_error(where + ": field \"" + field + "\" " + problem);
}

// A required text must be present and not empty. An optional one may be either missing or empty,
// and both come back as "", but a value of another type fails in both cases.
std::string Text(const json& object, const char* field, const std::string& where, bool required) {
    if (!object.contains(field)) {
        if (required) Fail(where, field, "is missing");
        return "";
    }
    if (!object[field].is_string() || (required && object[field].get<std::string>().empty()))
        Fail(where, field, required ? "must be a name" : "must be a string");
    return object[field].get<std::string>();
}

constexpr std::array<std::string_view, 8> kColorFields{
    "skyTop", "skyHorizon", "groundColor", "mountainColor", "fogColor", "sunColor", "shadeColor", "litColor"};
constexpr std::array<std::string_view, 4> kNumberFields{"fogStart", "fogEnd", "sunElevation", "sunAzimuth"};

// Accepts "#" with 6 or 8 hex digits, or an array of 3 or 4 numbers from 0 to 1. The size test
// comes first, so s[0] is read only when there are characters.
bool IsColor(const json& v) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        return (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
               s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    }
    if (!v.is_array() || v.size() < 3 || v.size() > 4) return false;
    return std::all_of(v.begin(), v.end(), [](const json& c) {
        return c.is_number() && c.get<float>() >= 0.0f && c.get<float>() <= 1.0f;
    });
}

/// The Atmosphere fields a theme sets, each checked, so a fault names the theme file, not a level.
std::string ReadAtmosphere(const json& a, const std::string& where) {
    if (!a.is_object()) Fail(where, "atmosphere", "must be an object of Atmosphere fields");
    for (const auto& item : a.items()) {
        // Not a structured binding: the browser build's compiler cannot capture one in a lambda.
        const std::string& key = item.key();
        const json& value = item.value();
        const std::string field = "atmosphere." + key;
        // A generic lambda, because the two lists are arrays of different lengths and so of
        // different types.
        const auto is = [&](const auto& list) {
            return std::find(list.begin(), list.end(), key) != list.end();
        };
        if (is(kColorFields)) {
            if (!IsColor(value)) Fail(where, field, "must be a colour (\"#rrggbb\" or [r, g, b] in 0..1)");
        } else if (is(kNumberFields)) {
            if (!value.is_number()) Fail(where, field, "must be a number");
        } else {
            Fail(where, field, "is not a field of the Atmosphere");
        }
    }
    const float start = a.value("fogStart", 0.0f), end = a.value("fogEnd", 1e9f);
    if (!(end > start)) Fail(where, "atmosphere.fogEnd", "must lie beyond fogStart");
    return a.dump();
}

ThemeSpec ReadTheme(const json& t, const std::string& where) {
    if (!t.is_object()) throw std::runtime_error(where + " must be an object");
    ThemeSpec theme;
    theme.name = Text(t, "name", where, true);
    // Once the name is known, later messages carry it too, as in "themes.json: theme 2 (forest)".
    const std::string named = where + " (" + theme.name + ")";
    theme.music = Text(t, "music", named, true);
    theme.musicLayer = Text(t, "musicLayer", named, false);
    if (t.contains("track")) {
        const json& track = t["track"];
        if (!track.is_object()) Fail(named, "track", "must be an object");
        for (const auto& [key, value] : track.items()) {
            // Picks the member that a key fills; null marks an unknown key, so a misspelt one is
            // reported instead of ignored.
            std::string* field = key == "color"   ? &theme.trackColor
                                 : key == "bank"  ? &theme.bankTint
                                 : key == "field" ? &theme.fieldTint
                                                  : nullptr;
            if (!field) Fail(named, "track." + key, "is not one of \"color\", \"bank\" and \"field\"");
            // The colour is stored as a string, so the array form that IsColor also accepts is
            // turned away here. An empty string fails as well; to keep a default, the key is left
            // out.
            if (!value.is_string() || !IsColor(value))
                Fail(named, "track." + key, "must be a colour \"#rrggbb\"");
            *field = value.get<std::string>();
        }
    }
    if (t.contains("atmosphere")) theme.atmosphere = ReadAtmosphere(t["atmosphere"], named);
    if (t.contains("scenery")) theme.scenery = SegmentLibrary::ReadScenery(t["scenery"], named);
    return theme;
}

}  // namespace

ThemeBook ThemeBook::Load(const std::filesystem::path& file) {
    return Parse(GeneratorInput::Read(file, "the level themes"), file.string());
}

ThemeBook ThemeBook::Parse(const std::string& text, const std::string& name) {
    json data = GeneratorInput::ParseObject(text, name);
    ThemeBook book;
    book.file = name;
    // The corridor is optional, and without it the defaults of CameraCorridor stay. A missing
    // member reads as null below, so it fails the same number test as a wrong type, before
    // get<float> runs.
    if (data.contains("cameraCorridor")) {
        const json& c = data["cameraCorridor"];
        if (!c.is_object() || !c.value("side", json()).is_number() || !c.value("clear", json()).is_number())
            Fail(name, "cameraCorridor", "must be {\"side\": 1 or -1, \"clear\": metres}");
        book.corridor.side = c["side"].get<float>();
        book.corridor.clear = c["clear"].get<float>();
        if (book.corridor.side != 1.0f && book.corridor.side != -1.0f)
            Fail(name, "cameraCorridor.side", "must be 1 (right) or -1 (left)");
        if (!(book.corridor.clear >= 0.0f)) Fail(name, "cameraCorridor.clear", "must not be negative");
    }
    // The contains test has to come first: on a mutable JSON object, operator[] with a missing key
    // would insert a null entry.
    if (!data.contains("themes") || !data["themes"].is_array() || data["themes"].empty())
        Fail(name, "themes", "must be a list of themes");
    for (size_t i = 0; i < data["themes"].size(); ++i) {
        ThemeSpec theme = ReadTheme(data["themes"][i], name + ": theme " + std::to_string(i + 1));
        // Find returns the first match, so a second theme of the same name could not be reached.
        if (book.Find(theme.name))
            throw std::runtime_error(name + ": theme \"" + theme.name + "\" is listed twice");
        book.themes.push_back(std::move(theme));
    }
    return book;
}

// The pointer leads into the themes vector, so it holds only until that vector is changed or
// destroyed.
const ThemeSpec* ThemeBook::Find(const std::string& name) const {
    for (const ThemeSpec& t : themes)
        if (t.name == name) return &t;
    return nullptr;
}

std::string ThemeBook::Names() const {
    std::string names;
    for (const ThemeSpec& t : themes) names += (names.empty() ? "" : ", ") + t.name;
    return names;
}

}  // namespace sleigh
