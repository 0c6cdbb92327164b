#include "platform/core/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace sleigh {
namespace {

std::atomic<long> g_writes{0};  ///< files replaced by WriteAtomically in this process

using Kind = TextFile::Error::Kind;

[[noreturn]] void Fail(Kind kind, const std::filesystem::path& path, const std::string& problem) {
    throw TextFile::Error(kind, path, problem);
}

[[noreturn]] void FailSystem(Kind kind, const std::filesystem::path& path, const std::string& step) {
    const int code = errno;
    throw TextFile::Error(kind, path, step + ": " + std::strerror(code), code);
}

/// Closes a descriptor when it goes out of scope.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

std::string ReadAtMost(int fd, const std::filesystem::path& path, size_t limit, size_t expected) {
    std::string text;
    text.resize(std::min(expected, limit) + 1);
    size_t done = 0;
    while (true) {
        if (done == text.size()) {
            // The file grew while it was read: take what fits the limit, and one byte more to tell.
            if (text.size() > limit)
                Fail(Kind::TooLarge, path, "is larger than " + std::to_string(limit) + " bytes");
            text.resize(std::min(text.size() * 2, limit + 1));
        }
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) FailSystem(Kind::Unreadable, path, "cannot be read");
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    if (done > limit) Fail(Kind::TooLarge, path, "is larger than " + std::to_string(limit) + " bytes");
    text.resize(done);
    return text;
}

void WriteAll(int fd, const std::string& text, const std::filesystem::path& temp) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) FailSystem(Kind::Unwritable, temp, "cannot be written");
        done += static_cast<size_t>(n);
    }
}

/// Refuses anything but nothing or a regular file at `path`; gives the permissions of the file there.
mode_t CheckTarget(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return 0644;
        FailSystem(Kind::Unwritable, path, "cannot be looked at");
    }
    if (!S_ISREG(st.st_mode)) Fail(Kind::NotRegular, path, "is not a regular file; it is left as it is");
    return st.st_mode & 07777;
}

}  // namespace

std::string TextFile::ReadText(const std::filesystem::path& path, size_t limit) {
    // Non-blocking, so that opening a fifo does not wait for a writer; the type is checked on what was
    // opened, so it cannot change in between.
    FileDescriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) FailSystem(Kind::Missing, path, "cannot be read");
        FailSystem(Kind::Unreadable, path, "cannot be read");
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) FailSystem(Kind::Unreadable, path, "cannot be read");
    if (!S_ISREG(st.st_mode)) Fail(Kind::NotRegular, path, "is not a regular file");
    const auto size = static_cast<uintmax_t>(st.st_size);
    if (size > limit) Fail(Kind::TooLarge, path, "is larger than " + std::to_string(limit) + " bytes");
    const int flags = ::fcntl(file.fd, F_GETFL);
    if (flags >= 0) ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK);
    return ReadAtMost(file.fd, path, limit, static_cast<size_t>(size));
}

void TextFile::WriteAtomically(const std::filesystem::path& path, const std::string& text, Sync sync) {
    const mode_t mode = CheckTarget(path);
    const std::filesystem::path dir =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // Named after the process, so that a later start can tell a temporary of a killed writer.
    std::filesystem::path temp = path;
    temp += ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) FailSystem(Kind::Unwritable, path, "cannot be written (no temporary file beside it)");
    try {
        ::fchmod(fd, mode);
        WriteAll(fd, text, temp);
        if (sync == Sync::Disk && ::fsync(fd) != 0) FailSystem(Kind::Unwritable, temp, "cannot be flushed");
    } catch (const Error&) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        FailSystem(Kind::Unwritable, temp, "cannot be closed");
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        FailSystem(Kind::Unwritable, path, "cannot be replaced");
    }
    if (sync == Sync::Disk) {
        FileDescriptor folder{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
        if (folder.fd >= 0) ::fsync(folder.fd);
    }
    g_writes.fetch_add(1, std::memory_order_relaxed);
}

long TextFile::Writes() { return g_writes.load(std::memory_order_relaxed); }

}  // namespace sleigh
