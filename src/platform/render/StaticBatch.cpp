#include "platform/render/StaticBatch.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/math/Mat4.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenPlayer.h"

namespace sleigh {
namespace {

using Json = nlohmann::json;

bool MovesNodes(const SceneObject& object) {
    for (const auto& b : object.Behaviours())
        if (dynamic_cast<const Animator*>(b.get()) || dynamic_cast<const TweenPlayer*>(b.get())) return true;
    for (const auto& child : object.Children())
        if (MovesNodes(*child)) return true;
    return false;
}

/// Every text of the description but the objects' names: what could name a part.
void CollectMentions(const Json& j, std::set<std::string>& out) {
    if (j.is_string()) {
        out.insert(j.get<std::string>());
    } else if (j.is_array()) {
        for (const Json& item : j) CollectMentions(item, out);
    } else if (j.is_object()) {
        for (const auto& [key, value] : j.items())
            if (key != "name") CollectMentions(value, out);
    }
}

/// Whether a text names the object as a step of a path ("Deer/Model/Head", "Head#1").
bool Mentioned(const std::string& name, const std::set<std::string>& mentions) {
    for (const std::string& text : mentions) {
        for (size_t start = 0; start <= text.size();) {
            const size_t end = std::min(text.find('/', start), text.size());
            const std::string_view step = std::string_view(text).substr(start, end - start);
            if (step.substr(0, step.find('#')) == name) return true;
            start = end + 1;
        }
    }
    return false;
}

const MeshRenderer* RendererOf(const SceneObject& object) {
    for (const auto& b : object.Behaviours())
        if (const auto* renderer = dynamic_cast<const MeshRenderer*>(b.get())) return renderer;
    return nullptr;
}

/// The renderer of a rigid part, or null.
const MeshRenderer* RigidPart(const Json& entry, const SceneObject& object, const MeshLibrary& meshes,
                              const std::set<std::string>& mentions) {
    if (!entry.is_object() || entry.contains("template") || entry.contains("tag")) return nullptr;
    if (entry.contains("children") && !entry["children"].empty()) return nullptr;
    if (!object.ActiveSelf() || object.Behaviours().size() != 1 || !object.Children().empty()) return nullptr;
    const MeshRenderer* renderer = RendererOf(object);
    if (!renderer || !renderer->IsEnabled() || !meshes.Find(renderer->mesh.Str())) return nullptr;
    if (Mentioned(object.name, mentions)) return nullptr;
    return renderer;
}

/// Appends `mesh` placed by `pose`, its vertex colours (white where it has none) times `base` and `dim`.
void AppendMesh(const MeshData& mesh, const Mat4& pose, Rgba base, Rgba dim, MeshData& out) {
    // Normals go through the cofactor matrix, as the renderer turns them, so lighting stays the same.
    const Vec3 c0{pose.m[0][0], pose.m[0][1], pose.m[0][2]};
    const Vec3 c1{pose.m[1][0], pose.m[1][1], pose.m[1][2]};
    const Vec3 c2{pose.m[2][0], pose.m[2][1], pose.m[2][2]};
    const float determinant = c0.Dot(c1.Cross(c2));
    const float handedness = determinant < 0.0f ? -1.0f : 1.0f;
    const Vec3 k0 = c1.Cross(c2), k1 = c2.Cross(c0), k2 = c0.Cross(c1);
    const auto first = static_cast<uint32_t>(out.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        out.positions.push_back(pose.TransformPoint(mesh.positions[i]));
        const Vec3 n = mesh.normals[i];
        out.normals.push_back(((k0 * n.x + k1 * n.y + k2 * n.z) * handedness).Normalized());
        out.colors.push_back(base * (mesh.colors.empty() ? Rgba::White() : mesh.colors[i]));
        out.dimColors.push_back(dim * (mesh.dimColors.empty() ? Rgba::White() : mesh.dimColors[i]));
    }
    // A mirroring pose turns the winding inside out; swap two corners to keep the faces outward.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (determinant < 0.0f) {
            out.indices.insert(out.indices.end(), {first + a, first + c, first + b});
        } else {
            out.indices.insert(out.indices.end(), {first + a, first + b, first + c});
        }
    }
}

Mat4 LocalPose(const SceneObject& object) {
    const SceneNode& node = object.Node();
    return Mat4::TRS(node.LocalPosition(), node.LocalRotation(), node.LocalScale());
}

struct Context {
    const std::string& file;
    MeshLibrary& meshes;
    const std::set<std::string>& mentions;
};

std::string BatchName(const Context& ctx, const std::string& path) {
    return "batch:" + ctx.file + ":" + path;
}

/// The merged mesh of an object that is now drawn by its batch renderer alone, not yet registered: its
/// parent may take it in as one of its own parts.
struct Pending {
    bool leaf = false;  ///< nothing else on the object: the parent may merge it
    MeshData data;
};

/// Merges rigid parts bottom-up: first under each child, then the children of `entry` (built as
/// `object`) that are rigid parts, or were merged into leaves, into a renderer on it. Returns true when
/// anything under it changed; `pending` receives its own merged mesh, left for the caller to register.
bool Batch(Json& entry, const SceneObject& object, const std::string& path, const Context& ctx,
           std::optional<Pending>& pending) {
    if (!entry.contains("children") || !entry["children"].is_array()) return false;
    Json& children = entry["children"];
    if (children.size() != object.Children().size()) return false;
    bool changed = false;
    std::vector<std::optional<Pending>> below(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        const SceneObject& child = *object.Children()[i];
        changed |= Batch(children[i], child, path + "/" + child.name, ctx, below[i]);
    }
    std::vector<const MeshRenderer*> parts(children.size(), nullptr);
    size_t taken = 0, leaves = 0;
    if (!RendererOf(object)) {
        for (size_t i = 0; i < children.size(); ++i) {
            const SceneObject& child = *object.Children()[i];
            if (below[i]) {
                const bool free = below[i]->leaf && !children[i].contains("tag") && child.ActiveSelf() &&
                                  !Mentioned(child.name, ctx.mentions);
                if (free)
                    ++taken, ++leaves;
                else
                    below[i]->leaf = false;
                continue;
            }
            parts[i] = RigidPart(children[i], child, ctx.meshes, ctx.mentions);
            taken += parts[i] != nullptr;
        }
    }
    // Two parts or more make a batch; a lone merged child moves up a level, one node fewer to pose.
    const bool merge = taken >= 2 || (taken == 1 && leaves == 1);
    for (size_t i = 0; i < children.size(); ++i) {
        if (below[i] && !(merge && below[i]->leaf)) {
            ctx.meshes.AddUser(ctx.meshes.Register(BatchName(ctx, path + "/" + object.Children()[i]->name),
                                                   std::move(below[i]->data)));
        }
    }
    if (!merge) return changed;
    Pending mine;
    Json kept = Json::array();
    for (size_t i = 0; i < children.size(); ++i) {
        const SceneObject& child = *object.Children()[i];
        if (parts[i]) {
            const Material& material = parts[i]->GetMaterial();
            AppendMesh(ctx.meshes.Data(*ctx.meshes.Find(parts[i]->mesh.Str())), LocalPose(child),
                       material.BaseColor(), material.ColorDim(), mine.data);
        } else if (below[i] && below[i]->leaf) {
            AppendMesh(below[i]->data, LocalPose(child), Rgba::White(), Rgba::White(), mine.data);
        } else {
            kept.push_back(std::move(children[i]));
        }
    }
    mine.leaf = kept.empty() && object.Behaviours().empty() && !entry.contains("components") &&
                !entry.contains("template");
    children = std::move(kept);
    if (children.empty()) entry.erase("children");
    if (!entry.contains("components")) entry["components"] = Json::array();
    entry["components"].push_back({{"type", "MeshRenderer"},
                                   {"mesh", BatchName(ctx, path)},
                                   {"color", {1, 1, 1, 1}},
                                   {"dimColor", {1, 1, 1, 1}}});
    pending = std::move(mine);
    return true;
}

}  // namespace

std::shared_ptr<const Json> StaticBatch::Apply(const Json& object, const SceneObject& built,
                                               const std::string& file, MeshLibrary& meshes) {
    if (MovesNodes(built)) return nullptr;
    std::set<std::string> mentions;
    CollectMentions(object, mentions);
    auto batched = std::make_shared<Json>(object);
    const Context ctx{file, meshes, mentions};
    std::optional<Pending> pending;
    if (!Batch(*batched, built, built.name, ctx, pending)) return nullptr;
    if (pending) meshes.AddUser(meshes.Register(BatchName(ctx, built.name), std::move(pending->data)));
    return batched;
}

}  // namespace sleigh
