/*
 * Turns a sprite name into the mode number the quad shader switches on, by a linear search of one
 * fixed table that both public lookups share.
 */
#include "backends/gl/UiSpriteShapes.h"

#include <array>

namespace sleigh {

namespace {

struct Entry {
    std::string_view name;
    QuadInstance::Mode mode;
};

// Names match exactly, case included. A new row needs the array size raised and a branch for its
// mode in the quad fragment shader.
constexpr std::array<Entry, 12> kSprites{{
    {"", QuadInstance::kSolid},
    {"round", QuadInstance::kDisc},
    {"rounded", QuadInstance::kRounded},
    {"coin", QuadInstance::kCoin},
    {"gear", QuadInstance::kGear},
    {"vibration_on", QuadInstance::kVibrationOn},
    {"vibration_off", QuadInstance::kVibrationOff},
    {"watch_ad", QuadInstance::kWatchAd},
    {"hand", QuadInstance::kHand},
    {"loading", QuadInstance::kLoading},
    {"sound_on", QuadInstance::kSoundOn},
    {"sound_off", QuadInstance::kSoundOff},
}};

// Null on a miss lets IsKnown tell an unknown name from one that really maps to kSolid.
const Entry* Find(std::string_view name) {
    for (const Entry& entry : kSprites)
        if (entry.name == name) return &entry;
    return nullptr;
}

}  // namespace

QuadInstance::Mode UiSpriteShapes::ModeOf(std::string_view name) {
    const Entry* entry = Find(name);
    return entry ? entry->mode : QuadInstance::kSolid;
}

bool UiSpriteShapes::IsKnown(std::string_view name) { return Find(name) != nullptr; }

}  // namespace sleigh
