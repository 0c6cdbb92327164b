#pragma once
#include <filesystem>
#include <string>

namespace sleigh {

/// What one authoring run did: exit code 0 and a summary, or 2 and one line naming what was wrong.
struct AuthorResult {
    int exitCode = 0;
    std::string message;
};

/// Runs one authoring command (Setup, PlaceTemplates, DeleteAll, or any public operation of a component)
/// on an object of a scene file and writes the scene back. The scene is built without running any game
/// hook, so the file keeps exactly its authored state plus what the command changed. The file is replaced
/// atomically (temporary file in the same folder, fsync, rename) and only when the command succeeded.
class SceneAuthor {
public:
    /// `sceneFile` is relative to `contentDir` (the folder that holds templates/) or absolute.
    static AuthorResult Run(const std::filesystem::path& contentDir, const std::string& sceneFile,
                            const std::string& objectPath, const std::string& command);

    /// Replaces `target` with `text` atomically; throws std::runtime_error naming the failed step.
    static void WriteFileAtomically(const std::filesystem::path& target, const std::string& text);
};

}  // namespace sleigh
