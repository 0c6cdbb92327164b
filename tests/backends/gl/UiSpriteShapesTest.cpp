/*
 * Checks the mapping from sprite names to the shapes the interface renderer draws. A fixed table
 * covers known and unknown names, and a scan of the JSON content gathers the names in use and asks
 * IsKnown about each. A misspelt name would otherwise show up only as a plain rectangle on screen.
 */
#ifdef SLEIGH_HAS_WINDOW
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "backends/gl/UiSpriteShapes.h"

namespace sleigh {
namespace {

using Json = nlohmann::json;

/// Every sprite name an Image or a vibration or sound icon field mentions anywhere under `value`.
void CollectSpriteNames(const Json& value, std::set<std::string>& names) {
    if (value.is_array()) {
        for (const Json& item : value) CollectSpriteNames(item, names);
        return;
    }
    // Strings, numbers and other plain values end the recursion here. The lookups below need an
    // object.
    if (!value.is_object()) return;
    if (value.value("type", "") == "Image" && value.contains("sprite")) names.insert(value["sprite"]);
    // These fields are read on any object, whatever its type, and skipped when they hold something
    // other than a string.
    for (const char* field : {"vibrationOn", "vibrationOff", "soundOn", "soundOff"})
        if (value.contains(field) && value[field].is_string()) names.insert(value[field]);
    // Goes into each member, so images nested at any depth are found. The set keeps a repeated
    // name once.
    for (const auto& [key, child] : value.items()) CollectSpriteNames(child, names);
}

TEST(UiSpriteShapesTest, NamesMapToTheirPicturesAndUnknownNamesToARectangle) {
    // The empty name and an unknown one both map to kSolid, and only IsKnown tells them apart.
    // "Coin" is unknown because names are case-sensitive.
    const struct {
        const char* name;
        QuadInstance::Mode mode;
        bool known;
    } cases[] = {
        {"", QuadInstance::kSolid, true},
        {"round", QuadInstance::kDisc, true},
        {"rounded", QuadInstance::kRounded, true},
        {"coin", QuadInstance::kCoin, true},
        {"gear", QuadInstance::kGear, true},
        {"vibration_on", QuadInstance::kVibrationOn, true},
        {"vibration_off", QuadInstance::kVibrationOff, true},
        {"watch_ad", QuadInstance::kWatchAd, true},
        {"hand", QuadInstance::kHand, true},
        {"loading", QuadInstance::kLoading, true},
        {"sound_on", QuadInstance::kSoundOn, true},
        {"sound_off", QuadInstance::kSoundOff, true},
        {"Gate/Panel", QuadInstance::kSolid, false},
        {"Coin", QuadInstance::kSolid, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UiSpriteShapes::ModeOf(c.name), c.mode);
        EXPECT_EQ(UiSpriteShapes::IsKnown(c.name), c.known);
    }
}

TEST(UiSpriteShapesTest, EverySpriteTheContentNamesHasAPicture) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SLEIGH_CONTENT_DIR)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream file(entry.path());
        // A content file that is not valid JSON makes parse throw, which fails the test.
        CollectSpriteNames(Json::parse(file), names);
    }
    // With no names collected the loop below would pass without checking anything.
    EXPECT_TRUE(names.count("coin")) << "the content was not read";
    for (const std::string& name : names) EXPECT_TRUE(UiSpriteShapes::IsKnown(name)) << '"' << name << '"';
}

}  // namespace
}  // namespace sleigh
#endif
