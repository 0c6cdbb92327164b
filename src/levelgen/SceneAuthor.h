#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace sleigh {

/// What one authoring run did: exit code 0 and a summary, or 2 and one line naming what was wrong.
struct AuthorResult {
    int exitCode = 0;
    std::string message;
};

/// Runs authoring commands (Setup, PlaceTemplates, DeleteAll, or any public operation of a component) on
/// objects of a scene file and writes the scene back. The scene is built without running any game hook,
/// so the file keeps exactly its authored state plus what the commands changed. Before writing, the
/// scene's gates are checked to stand at least kGateSpacing apart along the course. The file is replaced
/// atomically (temporary file in the same folder, fsync, rename) and only when every command succeeded.
class SceneAuthor {
public:
    /// Metres of z two gates of a level keep between them, so they never overlap on screen.
    static constexpr float kGateSpacing = 30.0f;
    /// Except in a choice row: two gates at one z whose nodes stand at least this far apart in height,
    /// so the upper banner clears the lower gate's posts.
    static constexpr float kStackedApart = 14.0f;
    /// An object path and the command to run on it.
    using Command = std::pair<std::string, std::string>;

    /// `sceneFile` is relative to `contentDir` (the folder that holds templates/) or absolute.
    static AuthorResult Run(const std::filesystem::path& contentDir, const std::string& sceneFile,
                            const std::string& objectPath, const std::string& command);
    /// Runs the commands in order on one loading of the scene and writes it once.
    static AuthorResult RunAll(const std::filesystem::path& contentDir, const std::string& sceneFile,
                               const std::vector<Command>& commands);
};

}  // namespace sleigh
