#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace sleigh {

class ContentLibrary;

/// Checks the scenes of the build list at start without parsing every one each time. A full check
/// (every scene built, as at a load) runs when the content or the program is not the one last checked
/// with this data folder; after it passed, a start only makes sure every listed scene is there and
/// readable, and each scene is parsed when it is first loaded. What was checked is told apart by the
/// path and bytes of every content file (a hash: sizes and change times survive a copy that restores a
/// broken file's) and by the path, size and change time of the program: any edit or new build makes the
/// next start check everything again.
class ContentCheck {
public:
    ContentCheck(std::filesystem::path contentDir, std::filesystem::path dataDir);

    /// Throws the first content error (it names the file, the object and the field).
    void Run(ContentLibrary& content, const std::vector<std::string>& scenes);
    /// Whether the last Run built every scene.
    bool RanInFull() const { return _ranInFull; }

    /// The file in the data folder that remembers the content last checked in full.
    static constexpr const char* kStampFile = "content-checked";

private:
    std::string Stamp() const;

    std::filesystem::path _contentDir;
    std::filesystem::path _stampFile;
    bool _ranInFull = false;
};

}  // namespace sleigh
