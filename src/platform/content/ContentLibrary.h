#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/content/ObjectTemplate.h"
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
    /// Validates every scene of the build list by building it; throws the first ContentError.
    void ValidateBuild(const std::vector<std::string>& scenes);

    /// The file's parsed JSON, cached; throws ContentError naming the file on a read or parse failure.
    const nlohmann::json& File(const std::string& path);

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

    Engine& _engine;
    std::filesystem::path _dir;
    std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> _files;
    /// Template objects with their rigid mesh parts merged (see StaticBatch), by file.
    std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> _batched;
    /// The template files being built, outermost first: a template that places itself is found here.
    std::vector<std::string> _templateChain;
};

}  // namespace sleigh
