#pragma once
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/content/ObjectTemplate.h"
#include "platform/core/WorkerThread.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace sleigh {

class Engine;
class LoadContext;
class SaveContext;
class Scene;
class SceneNode;
class SceneObject;

/// Reads scene and template files, builds objects from them, clones live objects and writes scenes
/// back. Every content error names the file, the object path and the field.
///
/// Threads: everything runs on the main thread except the prefetch jobs, which see only their file's
/// text, its immutable parsed JSON (shared, never written after the parse) and their own results; the
/// parsed JSON reaches File() through a future.
class ContentLibrary {
public:
    ContentLibrary(Engine& engine, std::filesystem::path contentDir);
    ~ContentLibrary();

    /// The build list file (content/build.json): the scene paths in build order.
    std::vector<std::string> ReadBuildList(const std::string& file = "build.json") const;

    /// Builds the root objects of a scene file (not yet in any scene, no hooks run).
    std::vector<std::unique_ptr<SceneObject>> BuildScene(const std::string& path);
    /// Builds a whole unit from JSON text that is not a file (tests, tools).
    std::vector<std::unique_ptr<SceneObject>> BuildFromText(const std::string& text, const std::string& name);
    /// Loads and caches a template file; throws ContentError when it is broken.
    ObjectTemplate Template(const std::string& path);
    /// Loads and caches every template file directly in `folder` (relative to the content folder), in
    /// name order, so that no later scene load reads one; a broken one is left to be reported where it is
    /// named. Returns how many were loaded.
    int LoadTemplates(const std::string& folder);

    /// Clones a template into the active scene at a world pose; hooks run at once.
    SceneObject& Instantiate(const ObjectTemplate& tmpl, Vec3 position, Quat rotation);
    /// The same, as a root object of `scene` (goes when that scene is unloaded).
    SceneObject& Instantiate(const ObjectTemplate& tmpl, Vec3 position, Quat rotation, Scene& scene);
    /// Clones a template as a child of `parent`, keeping the template's local pose.
    SceneObject& Instantiate(const ObjectTemplate& tmpl, SceneNode& parent);
    /// Clones a live object (its current state) as a child of `parent` (null: the source's scene root),
    /// keeping its local pose. References inside the copied subtree point at the copies.
    SceneObject& Clone(const SceneObject& source, SceneNode* parent);

    /// The JSON text of a scene's objects (the authoring tool writes it back to the file).
    std::string WriteScene(const Scene& scene) const;
    /// Validates every scene of the build list by building it; throws the first ContentError. The files
    /// are parsed meanwhile on up to kValidationThreads threads of the ThreadBudget.
    void ValidateBuild(const std::vector<std::string>& scenes);
    static constexpr size_t kValidationThreads = 4;

    /// The file's parsed JSON, cached; throws ContentError naming the file on a read or parse failure.
    /// A file being prefetched is waited for and taken over.
    const nlohmann::json& File(const std::string& path);

    /// Work on a prefetched file's JSON, run on the worker thread: it only reads the JSON and hands what
    /// it makes over under a lock of its own; it returns early once the worker is Stopping().
    using PrefetchStep = std::function<void(const nlohmann::json& file, const WorkerThread& worker)>;
    /// Reads and parses `path` on the worker thread so that a later File() finds it parsed, then runs
    /// `then` there on the result (also on a file parsed already); with a ThreadBudget of one thread it
    /// does nothing. A failure is silent and costs nothing:
    /// File() reads the file again and reports the error as it always does. At most kMaxPrefetched
    /// files wait to be taken; a further one pushes out the oldest.
    void Prefetch(const std::string& path, PrefetchStep then = {});
    /// Returns once the prefetch work asked for so far is done (tests, tools).
    void WaitForPrefetch() { _worker.Wait(); }
    /// Drops the prefetch work not yet started and waits for the running one (before what its steps
    /// write into goes away).
    void StopPrefetch() { _worker.Stop(); }
    static constexpr size_t kMaxPrefetched = 2;
    /// Files File() has read and parsed itself so far (a prefetched file it took over is not one).
    uint64_t FilesRead() const { return _filesRead; }
    /// Lets go of a file's parsed JSON: a later File() reads it again. The JSON is freed on the worker
    /// thread, off the frame; whoever still shares it (a running prefetch step) keeps it until done.
    void Release(const std::string& path);
    /// Whether the file's parsed JSON is held (taken over from a prefetch or read by File()).
    bool Holds(const std::string& path) const { return _files.count(path) != 0; }

    // Used by the codecs.
    std::unique_ptr<SceneObject> BuildObject(const nlohmann::json& entry, LoadContext& ctx);

private:
    std::vector<std::unique_ptr<SceneObject>> BuildUnit(const nlohmann::json& objects, LoadContext& ctx);
    std::unique_ptr<SceneObject> BuildFromTemplate(const nlohmann::json& entry, LoadContext& ctx);
    void ApplyEntry(SceneObject& object, const nlohmann::json& entry, LoadContext& ctx, bool fromTemplate);
    void ReadComponents(SceneObject& object, const nlohmann::json& list, LoadContext& ctx, bool merge);
    /// Builds a template's object; `depth` is the nesting at which it is placed.
    std::unique_ptr<SceneObject> BuildTemplateObject(const ObjectTemplate& tmpl, int depth = 0);
    nlohmann::json Snapshot(const SceneObject& object, SaveContext& ctx) const;
    /// Marks `file` as being built; a ContentError when it is built already (it places itself) or the
    /// chain of templates is too deep.
    void EnterTemplate(const std::string& file, const LoadContext& ctx);
    /// The prefetched parse of `path`, waited for; null when there is none or it failed.
    std::shared_ptr<const nlohmann::json> TakePrefetched(const std::string& path);

    Engine& _engine;
    std::filesystem::path _dir;
    std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> _files;
    /// Template objects with their rigid mesh parts merged (see StaticBatch), by file.
    std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> _batched;
    /// The template files being built, outermost first: a template that places itself is found here.
    std::vector<std::string> _templateChain;
    /// Files parsed (or being parsed) on the worker that File() has not taken yet; null when it failed.
    struct PrefetchedFile {
        std::string path;
        std::shared_future<std::shared_ptr<const nlohmann::json>> parsed;
    };
    std::vector<PrefetchedFile> _prefetched;
    uint64_t _filesRead = 0;
    /// Declared last, so it is joined before anything its jobs were given goes.
    WorkerThread _worker;
};

}  // namespace sleigh
