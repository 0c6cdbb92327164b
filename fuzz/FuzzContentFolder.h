#pragma once
#include <filesystem>

namespace sleigh {

/// A content folder made once per process for the fuzz targets that load content: the game's own scenes
/// and templates, linked, and room for the input file. It has no sounds: rendering them anew for every
/// input would cost more than the input, and the sound recipes have a target of their own.
const std::filesystem::path& FuzzContentFolder();

}  // namespace sleigh
