#include "platform/render/StaticBatch.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <string_view>
#include <string>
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
    if (!renderer || !renderer->IsEnabled() || !meshes.Find(renderer->mesh)) return nullptr;
    if (Mentioned(object.name, mentions)) return nullptr;
    return renderer;
}

/// Appends `part`'s mesh, placed by its node's local pose and coloured by its material.
void AppendPart(const MeshRenderer& part, const MeshLibrary& meshes, MeshData& out) {
    const MeshData& mesh = meshes.Data(*meshes.Find(part.mesh));
    const SceneNode& node = part.Node();
    const Mat4 pose = Mat4::TRS(node.LocalPosition(), node.LocalRotation(), node.LocalScale());
    // Normals go through the cofactor matrix, as the renderer turns them, so lighting stays the same.
    const Vec3 c0{pose.m[0][0], pose.m[0][1], pose.m[0][2]};
    const Vec3 c1{pose.m[1][0], pose.m[1][1], pose.m[1][2]};
    const Vec3 c2{pose.m[2][0], pose.m[2][1], pose.m[2][2]};
    const float determinant = c0.Dot(c1.Cross(c2));
    const float handedness = determinant < 0.0f ? -1.0f : 1.0f;
    const Vec3 k0 = c1.Cross(c2), k1 = c2.Cross(c0), k2 = c0.Cross(c1);
    const Material& material = part.GetMaterial();
    const auto first = static_cast<uint32_t>(out.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        out.positions.push_back(pose.TransformPoint(mesh.positions[i]));
        const Vec3 n = mesh.normals[i];
        out.normals.push_back(((k0 * n.x + k1 * n.y + k2 * n.z) * handedness).Normalized());
        const Rgba color = mesh.colors.empty() ? Rgba::White() : mesh.colors[i];
        const Rgba dim = mesh.dimColors.empty() ? Rgba::White() : mesh.dimColors[i];
        out.colors.push_back(material.BaseColor() * color);
        out.dimColors.push_back(material.ColorDim() * dim);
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

/// Merges the rigid children of `entry` (built as `object`) into a renderer on it, then goes on into the
/// children that stay; true when anything under it changed.
bool Batch(Json& entry, const SceneObject& object, const std::string& path, const std::string& file,
           MeshLibrary& meshes, const std::set<std::string>& mentions) {
    if (!entry.contains("children") || !entry["children"].is_array()) return false;
    Json& children = entry["children"];
    if (children.size() != object.Children().size()) return false;
    std::vector<const MeshRenderer*> parts(children.size(), nullptr);
    size_t rigid = 0;
    if (!RendererOf(object)) {
        for (size_t i = 0; i < children.size(); ++i) {
            parts[i] = RigidPart(children[i], *object.Children()[i], meshes, mentions);
            rigid += parts[i] != nullptr;
        }
    }
    bool changed = false;
    if (rigid >= 2) {
        MeshData merged;
        for (const MeshRenderer* part : parts)
            if (part) AppendPart(*part, meshes, merged);
        const std::string name = "batch:" + file + ":" + path;
        meshes.AddUser(meshes.Register(name, std::move(merged)));
        Json kept = Json::array();
        for (size_t i = 0; i < children.size(); ++i)
            if (!parts[i]) kept.push_back(children[i]);
        if (!entry.contains("components")) entry["components"] = Json::array();
        entry["components"].push_back(
            {{"type", "MeshRenderer"}, {"mesh", name}, {"color", {1, 1, 1, 1}}, {"dimColor", {1, 1, 1, 1}}});
        changed = true;
        std::vector<const SceneObject*> stay;
        for (size_t i = 0; i < children.size(); ++i)
            if (!parts[i]) stay.push_back(object.Children()[i].get());
        children = std::move(kept);
        for (size_t i = 0; i < children.size(); ++i)
            changed |= Batch(children[i], *stay[i], path + "/" + stay[i]->name, file, meshes, mentions);
        return changed;
    }
    for (size_t i = 0; i < children.size(); ++i) {
        const SceneObject& child = *object.Children()[i];
        changed |= Batch(children[i], child, path + "/" + child.name, file, meshes, mentions);
    }
    return changed;
}

}  // namespace

std::shared_ptr<const Json> StaticBatch::Apply(const Json& object, const SceneObject& built,
                                               const std::string& file, MeshLibrary& meshes) {
    if (MovesNodes(built)) return nullptr;
    std::set<std::string> mentions;
    CollectMentions(object, mentions);
    auto batched = std::make_shared<Json>(object);
    if (!Batch(*batched, built, built.name, file, meshes, mentions)) return nullptr;
    return batched;
}

}  // namespace sleigh
