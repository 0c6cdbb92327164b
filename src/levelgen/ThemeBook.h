#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "levelgen/SegmentLibrary.h"

namespace sleigh {

/// One level theme: how a level looks and sounds, all of it written into the level's scene by the
/// course generator.
struct ThemeSpec {
    std::string name;                    ///< what a level's recipe names it by ("forest")
    std::string music;                   ///< audio id of a run's loop
    std::string musicLayer;              ///< audio id of its layer that rises with speed, "" for none
    std::string trackColor = "#eef4ff";  ///< the snow of the track, its walls and fields
    std::string bankTint;                ///< the walls' tint against the strip's white; "" keeps the default
    std::string fieldTint;               ///< the snow fields' beyond the walls; "" keeps the default
    /// The level's Atmosphere fields (sky, fog, sun, light, mountains), as a JSON object's text; fields it
    /// leaves out keep the component's defaults.
    std::string atmosphere = "{}";
    std::vector<SceneryKind> scenery;  ///< placed beside the track; empty: the segment library's set
};

/// The band beside the track the follow camera looks through at the herd: tall scenery stays out of it.
struct CameraCorridor {
    float side = 1.0f;   ///< +1: the camera stands on the course's right (+x), -1 on its left
    float clear = 0.0f;  ///< metres from the centre line on that side no tall footprint may reach into
};

/// The level themes (content/levels/themes.json), which the levels' recipes name.
class ThemeBook {
public:
    /// Reads a theme file; throws std::runtime_error naming the file, the theme and the field.
    static ThemeBook Load(const std::filesystem::path& file);
    static ThemeBook Parse(const std::string& text, const std::string& name);

    /// The theme of that name, or null.
    const ThemeSpec* Find(const std::string& name) const;
    /// The themes' names, comma-separated, for a message.
    std::string Names() const;

    std::string file;  ///< the name it was read under
    CameraCorridor corridor;
    std::vector<ThemeSpec> themes;
};

}  // namespace sleigh
