#pragma once
#include <string_view>

#include "backends/gl/QuadInstance.h"

namespace sleigh {

/// The sprites of the interface, by name, and the quad mode that paints each one. The pictures are
/// procedural, so the game ships no image files: "" is a plain rectangle, "round" a disc, "rounded" a
/// rounded button, and "coin", "gear", "vibration_on", "vibration_off", "watch_ad", "hand", "loading",
/// "sound_on" and "sound_off" are icons drawn by the quad shader.
class UiSpriteShapes {
public:
    /// The mode for `name`; a name with no picture falls back to the plain rectangle.
    static QuadInstance::Mode ModeOf(std::string_view name);
    /// False for a name with no picture (drawn as a plain rectangle).
    static bool IsKnown(std::string_view name);
};

}  // namespace sleigh
