#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vec3.h"
#include "progress/LevelBest.h"

namespace sleigh {

/// The ball's path through a level's best run, sampled at a fixed step of game time from the start of
/// the run, with the run's result. One file per level in the data folder:
///   {"format": "sleighride ghost", "version": 1, "scene": N, "herd": H, "step": S,
///    "sampleSeconds": s, "poses": [[x, y, z], ...]}
/// A path longer than kMaxSamples keeps its first kMaxSamples (the ghost stops there), so a file stays
/// under a few hundred kilobytes.
struct GhostTrack {
    static constexpr int kVersion = 1;
    static constexpr size_t kMaxSamples = 20 * 60 * 5;  ///< five minutes at 20 samples a second
    static constexpr size_t kMaxFileBytes = 1u << 20;
    static constexpr float kSampleSeconds = 0.05f;

    int scene = 0;
    LevelBest result;  ///< herd and step; coins are kept in the preferences
    float sampleSeconds = kSampleSeconds;
    std::vector<Vec3> poses;

    /// Where a level's ghost lives in a data folder.
    static std::filesystem::path FileFor(const std::filesystem::path& dataDir, int scene);
    /// Where the ghost of a day's daily course ("YYYY-MM-DD") lives.
    static std::filesystem::path FileForDaily(const std::filesystem::path& dataDir, const std::string& date);

    /// Removes the temporary files of ghost saves whose writer is gone (a save killed part-way).
    static void RemoveStaleTemporaries(const std::filesystem::path& dataDir);

    /// The pose `seconds` of game time into the run, between samples; the last one after the end.
    Vec3 PoseAt(double seconds) const;

    std::string ToText() const;
    /// Nothing, with `error` naming the field at fault, on a malformed, damaged or out-of-range text.
    static std::optional<GhostTrack> Parse(std::string_view text, std::string& error);
    static std::optional<GhostTrack> Load(const std::filesystem::path& file, std::string& error);
    /// Written to a temporary file beside `file` and renamed over it, so a reader (or a run after a kill)
    /// meets the old file or the new one, never a part. Not synced: after a power cut the file may be the
    /// old one or fail its check (the ghost is then passed over, the best stays).
    bool Save(const std::filesystem::path& file, std::string& error) const;
};

}  // namespace sleigh
