#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace sleigh {

class MeshLibrary;
class SceneObject;

/// Static batching of a template: rigid mesh parts, the leaf children of one object that hold nothing but
/// an enabled MeshRenderer of a library mesh, are merged into one mesh with vertex colours when the
/// template loads, drawn by one renderer on their parent. Merging goes bottom-up: an object left with
/// nothing but its merged renderer is itself a part of its parent, so a deer's cubes under its "Model"
/// node end up as one mesh on the deer's own node, one instance and one pose per deer.
///
/// Parts stay apart where anything could move or name them: a template with an Animator or a TweenPlayer
/// is left whole, as is a part with a tag, children, a template of its own, or whose name the template
/// mentions elsewhere; a parent with a MeshRenderer of its own keeps its children.
class StaticBatch {
public:
    /// The template's object description with its rigid parts merged, or null when nothing merges.
    /// `built` is that description built (no hooks run); each merged mesh is registered in `meshes` as
    /// "batch:<file>:<path of the object drawing it>" and kept there for as long as the library lives.
    static std::shared_ptr<const nlohmann::json> Apply(const nlohmann::json& object, const SceneObject& built,
                                                       const std::string& file, MeshLibrary& meshes);
};

}  // namespace sleigh
