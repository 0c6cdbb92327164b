#pragma once
#include <filesystem>
#include <string>

namespace sleigh {

/// An append-only file of one JSON line per event, as the file-backed SDKs keep them. The folder is made
/// on the first write; a file that cannot be written is logged once, naming `what`, and the game goes on.
class EventLogFile {
public:
    EventLogFile(std::filesystem::path file, std::string what)
        : _file(std::move(file)), _what(std::move(what)) {}

    void Append(const std::string& line);
    const std::filesystem::path& Path() const { return _file; }

private:
    std::filesystem::path _file;
    std::string _what;
    bool _failureLogged = false;
};

}  // namespace sleigh
