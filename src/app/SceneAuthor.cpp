/*
 * Builds a scene in an engine made for a single command, calls the operation on one object and
 * writes the scene back as text. Failures below Run travel as exceptions, and Run turns them into
 * exit code 2 with their message. Replacing the file is the last step of a command, so an error
 * while building, finding the object or running the operation leaves the file as it was.
 */
#include "app/SceneAuthor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "core/GameTypes.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace sleigh {

namespace fs = std::filesystem;

namespace {

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read scene file " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads errno, so it has to be called before anything else can overwrite the failed call's value.
[[noreturn]] void FailSystem(const std::string& step, const fs::path& path) {
    throw std::runtime_error(step + " " + path.string() + ": " + std::strerror(errno));
}

// One write may take only part of the text: if 4096 of 10000 bytes went out, the next call starts
// at 4096 and asks for 5904. An interrupted call is repeated, and a result of 0 counts as failure,
// so the loop can't spin without progress.
void WriteAll(int fd, const std::string& text, const fs::path& path) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) FailSystem("cannot write", path);
        done += static_cast<size_t>(n);
    }
}

/// The first behaviour of the object that offers `command`, or null.
Behaviour* FindOperationHolder(const SceneObject& object, const std::string& command) {
    // If two behaviours offer the same command, the earlier one in the object's list gets it.
    for (const auto& b : object.Behaviours())
        if (b->Type() && b->Type()->FindOperation(command)) return b.get();
    return nullptr;
}

std::vector<std::unique_ptr<SceneObject>> BuildRoots(Engine& engine, const std::string& sceneFile,
                                                     const fs::path& target) {
    // An absolute path may lie outside the content folder, so its text is read here instead of
    // being looked up by the content library.
    if (fs::path(sceneFile).is_absolute())
        return engine.Content().BuildFromText(ReadWholeFile(target), target.string());
    return engine.Content().BuildScene(sceneFile);
}

std::string RunCommand(const fs::path& contentDir, const std::string& sceneFile, const fs::path& target,
                       const std::string& objectPath, const std::string& command) {
    EngineConfig config;
    config.contentDir = contentDir;
    Engine engine(config);
    RegisterGameTypes(engine.Registry());

    std::vector<std::unique_ptr<SceneObject>> roots = BuildRoots(engine, sceneFile, target);
    Scene& scene = engine.CreateScene(target.stem().string());
    // Not awakened: authoring runs no Created, Enabled or FirstFrame hook of the scene's objects.
    for (auto& root : roots) engine.AdoptRoot(scene, std::move(root), false);

    SceneObject* object = engine.FindObject(objectPath);
    if (!object) throw std::runtime_error("no object " + objectPath + " in " + sceneFile);
    Behaviour* holder = FindOperationHolder(*object, command);
    if (!holder) throw std::runtime_error("no component of " + objectPath + " has an operation " + command);
    // Taken before the call, so the messages below don't need `holder`, which an operation that
    // deletes things might remove.
    const std::string what = holder->Describe() + "." + command;
    LogCapture log;  // an error the engine caught and logged inside the command fails it too
    try {
        engine.Registry().Call(*holder, command, nullptr);
    } catch (const std::exception& e) {
        throw std::runtime_error(what + " failed: " + e.what());
    }
    // The operation can return normally although an error was logged; throwing here keeps its
    // result from reaching the file.
    if (log.ErrorCount() > 0) throw std::runtime_error(what + " failed: " + log.Text());
    SceneAuthor::WriteFileAtomically(target, engine.Content().WriteScene(scene));
    return what + " done; wrote " + target.string();
}

}  // namespace

void SceneAuthor::WriteFileAtomically(const fs::path& target, const std::string& text) {
    // A bare file name has an empty parent path, which stands for the current folder.
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // mkstemp overwrites the six X in this buffer with the name it chose, which is why `temp` is
    // copied from it only afterwards.
    std::string pattern = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) FailSystem("cannot create a temporary file in", dir);
    const fs::path temp = pattern;
    try {
        struct stat st {};
        // mkstemp creates the file readable by its owner only, so an existing target's permissions
        // are carried over; the mask drops the file type bits, 0100644 becoming 0644. A new target
        // keeps the narrow mode.
        if (::stat(target.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
        WriteAll(fd, text, temp);
        // The data has to be on disk before the rename, or a crash could leave the target's name
        // on incomplete content.
        if (::fsync(fd) != 0) FailSystem("cannot flush", temp);
        if (::close(fd) != 0) FailSystem("cannot close", temp);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        // unlink may change errno, and FailSystem should name the reason the rename failed.
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        FailSystem("cannot replace", target);
    }
    // Syncing the folder makes the rename itself last through a crash. Its result is ignored,
    // since the new content is already in place.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

AuthorResult SceneAuthor::Run(const fs::path& contentDir, const std::string& sceneFile,
                              const std::string& objectPath, const std::string& command) {
    const fs::path target = fs::path(sceneFile).is_absolute() ? fs::path(sceneFile) : contentDir / sceneFile;
    std::error_code ec;
    // The error_code form doesn't throw, so a missing path, a folder and an unreadable location
    // all end in this message.
    if (!fs::is_regular_file(target, ec)) return {2, "scene file " + target.string() + " not found"};
    LogCapture quiet;  // the engine's start-up lines (audio, fonts) are not the tool's output
    try {
        return {0, RunCommand(contentDir, sceneFile, target, objectPath, command)};
    } catch (const std::exception& e) {
        return {2, e.what()};
    }
}

}  // namespace sleigh
