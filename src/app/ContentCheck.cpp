#include "app/ContentCheck.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Errors.h"
#include "platform/core/Hash.h"

namespace sleigh {
namespace {

/// Adds a file's path, size and change time (nanoseconds) to the hash.
void AddFile(Fnv1a& hash, const std::filesystem::path& file, const std::string& name) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    const auto changed = std::filesystem::last_write_time(file, ec);
    hash.Add(name).Add(std::string_view("\0", 1));
    hash.Add(uint64_t(ec ? 0 : size));
    hash.Add(uint64_t(changed.time_since_epoch().count()));
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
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
    for (const auto& file : files) AddFile(hash, file, file.lexically_relative(_contentDir).generic_string());
    AddFile(hash, "/proc/self/exe", std::filesystem::read_symlink("/proc/self/exe", ec).string());
    return Fnv1a::Text(hash.Value()) + "\n";
}

void ContentCheck::Run(ContentLibrary& content, const std::vector<std::string>& scenes) {
    const std::string stamp = Stamp();
    std::error_code ec;
    _ranInFull = !std::filesystem::is_regular_file(_stampFile, ec) || ReadText(_stampFile) != stamp;
    if (!_ranInFull) {
        for (const std::string& path : scenes) {
            const std::filesystem::path file = _contentDir / path;
            std::ifstream in(file, std::ios::binary);
            if (!in || !std::filesystem::is_regular_file(file, ec))
                throw ContentError(path + ": cannot be read (looked in " + file.string() + ")");
        }
        return;
    }
    content.ValidateBuild(scenes);
    // A stamp that cannot be written only means a full check next time too.
    std::filesystem::create_directories(_stampFile.parent_path(), ec);
    const std::filesystem::path temp = _stampFile.string() + ".tmp";
    { std::ofstream(temp, std::ios::binary | std::ios::trunc) << stamp; }
    std::filesystem::rename(temp, _stampFile, ec);
}

}  // namespace sleigh
