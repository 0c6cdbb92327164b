#pragma once
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace sleigh {

/// Whole files the game does not control (content, preferences, recordings, tool inputs): read only from
/// a regular file and only up to a named size, so a link to a device, a fifo or a huge file ends with a
/// clear error instead of a hang or an exhausted memory; and written atomically (temporary file in the
/// same folder, fsync, rename over the old one, fsync of the folder), so a kill leaves the old file or the
/// new one, never a part of either.
class TextFile {
public:
    /// Why a read or a write failed; the message names the file.
    class Error : public std::runtime_error {
    public:
        enum class Kind { Missing, NotRegular, TooLarge, Unreadable, Unwritable };
        Error(Kind kind, const std::filesystem::path& path, const std::string& reason, int code = 0)
            : std::runtime_error(path.string() + ": " + reason), kind(kind), reason(reason), code(code) {}
        Kind kind;
        std::string reason;  ///< what() without the file: "is not a regular file"
        int code;            ///< the system's errno where a system call failed, else 0
    };

    /// The bytes of `path`, at most `limit` of them. Throws Error: Missing when nothing is there (or a
    /// file stands where a folder of the path should),
    /// NotRegular for a folder, fifo, device or socket (a link counts as what it points to), TooLarge
    /// past `limit` bytes, Unreadable on any other failure.
    static std::string ReadText(const std::filesystem::path& path, size_t limit);
    /// Replaces `path` by `text` atomically (through `path`.tmp-<pid>), keeping the old file's permissions.
    /// Writes only to a path that is absent or a regular file: a link, folder, device or fifo there is
    /// refused (NotRegular) and left alone. Throws Error (Unwritable, with the system's reason) when any step
    /// fails; the old file is then untouched and no temporary is left.
    /// With Sync::Disk (the default) the temporary is synced before the rename and the folder after it, so
    /// a power cut too leaves the old file or the new one. Sync::None skips both waits for the disk: a kill
    /// still leaves one of the two whole, but after a power cut the file may be the old one or cut short,
    /// so it is only for files whose reader checks them and can do without (a best run's ghost).
    enum class Sync { Disk, None };
    static void WriteAtomically(const std::filesystem::path& path, const std::string& text,
                                Sync sync = Sync::Disk);
    /// Files WriteAtomically has replaced in this process, from any thread: the browser build copies the
    /// data folder into the browser's storage whenever this moves.
    static long Writes();
};

}  // namespace sleigh
