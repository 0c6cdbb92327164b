#include "app/ContentCheck.h"

#include <algorithm>

#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentLimits.h"
#include "platform/core/Errors.h"
#include "platform/core/Hash.h"
#include "platform/core/TextFile.h"

namespace sleigh {
namespace {

/// Bytes of the stamp file: one hash and a newline.
constexpr size_t kMaxStampBytes = 64;

/// Adds a content file's path and bytes to the hash. Copying tools keep sizes and change times, so only
/// the bytes tell a file broken after a check from the one checked. A file that cannot be read adds its
/// error, and the full check that follows reports it where it matters.
void AddContentFile(Fnv1a& hash, const std::filesystem::path& file, const std::string& name) {
    hash.Add(name).Add(std::string_view("\0", 1));
    try {
        const std::string bytes = TextFile::ReadText(file, ContentLimits::kMaxFileBytes);
        hash.Add(uint64_t(bytes.size())).AddWords(bytes.data(), bytes.size());
    } catch (const TextFile::Error& e) {
        hash.Add(std::string_view(e.what()));
    }
}

/// Adds the program's path, size and change time (nanoseconds): every build changes them.
void AddProgram(Fnv1a& hash) {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto size = std::filesystem::file_size(program, ec);
    const auto changed = std::filesystem::last_write_time(program, ec);
    hash.Add(program.string()).Add(std::string_view("\0", 1));
    hash.Add(uint64_t(ec ? 0 : size));
    hash.Add(uint64_t(changed.time_since_epoch().count()));
}

/// The stamp last written, or nothing when there is none that can be read.
std::string ReadStamp(const std::filesystem::path& file) {
    try {
        return TextFile::ReadText(file, kMaxStampBytes);
    } catch (const TextFile::Error&) {
        return {};
    }
}

}  // namespace

ContentCheck::ContentCheck(std::filesystem::path contentDir, std::filesystem::path dataDir)
    : _contentDir(std::move(contentDir)), _stampFile(std::move(dataDir) / kStampFile) {}

std::string ContentCheck::Stamp() const {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(_contentDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file()) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    Fnv1a hash;
    hash.Add(std::filesystem::absolute(_contentDir, ec).generic_string());
    for (const auto& file : files)
        AddContentFile(hash, file, file.lexically_relative(_contentDir).generic_string());
    AddProgram(hash);
    return Fnv1a::Text(hash.Value()) + "\n";
}

void ContentCheck::Run(ContentLibrary& content, const std::vector<std::string>& scenes) {
    const std::string stamp = Stamp();
    std::error_code ec;
    _ranInFull = ReadStamp(_stampFile) != stamp;
    if (!_ranInFull) {
        // The stamp read every content file; a listed scene that it did not find is not there.
        for (const std::string& path : scenes) {
            const std::filesystem::path file = _contentDir / path;
            if (!std::filesystem::is_regular_file(file, ec))
                throw ContentError(path + ": cannot be read (looked in " + file.string() + ")");
        }
        return;
    }
    content.ValidateBuild(scenes);
    // A stamp that cannot be written only means a full check next time too.
    std::filesystem::create_directories(_stampFile.parent_path(), ec);
    try {
        TextFile::WriteAtomically(_stampFile, stamp);
    } catch (const TextFile::Error&) {
    }
}

}  // namespace sleigh
