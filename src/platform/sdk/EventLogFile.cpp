/*
 * Appends lines to a log file, reopening it on each call so no event waits in a buffer.
 */
#include "platform/sdk/EventLogFile.h"

#include <fstream>
#include <system_error>

#include "platform/core/Log.h"

namespace sleigh {

void EventLogFile::Append(const std::string& line) {
    std::error_code ec;
    std::filesystem::create_directories(_file.parent_path(), ec);
    std::ofstream out(_file, std::ios::app);
    out << line << '\n';
    // Forces the write now, so a disk failure shows in the state tested next.
    out.flush();
    if (!out && !_failureLogged) {
        _failureLogged = true;
        Log::Error(_what + " cannot be written to " + _file.string() + "; the game goes on");
    }
}

}  // namespace sleigh
