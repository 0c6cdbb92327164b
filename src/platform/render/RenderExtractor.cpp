#include "platform/render/RenderExtractor.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawStamp.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace sleigh {

namespace {

/// The next reusable element of a list whose strings should keep their buffers between frames.
template <class T>
T& NextSlot(std::vector<T>& list, size_t& used) {
    if (used == list.size()) list.emplace_back();
    return list[used++];
}

constexpr size_t kPrefetchAhead = 12;

template <class T>
void PrefetchLines(const T* p, size_t lines) {
    const char* bytes = reinterpret_cast<const char*>(p);
    for (size_t i = 0; i < lines; ++i) __builtin_prefetch(bytes + 64 * i);
}

Rgba Faded(Rgba color, float alpha) { return {color.r, color.g, color.b, color.a * alpha}; }

UiRectPx ToPixels(const CanvasRect& rect, const Canvas& canvas) {
    const Vec2 low = canvas.CanvasToScreen({rect.x, rect.y});
    const Vec2 high = canvas.CanvasToScreen({rect.x + rect.width, rect.y + rect.height});
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

}  // namespace

void RenderExtractor::LateFrame() {
    if (!_backend) return;
    Extract(_frame);
    _backend->Draw(_frame, _engine.Meshes());
}

void RenderExtractor::Extract(RenderFrame& frame) {
    frame.particles.clear();
    frame.shadows.clear();
    frame.uiOrder.clear();
    _slots = {};
    _instanceCount = 0;
    _inMeshOrder = true;
    _lastMesh = 0;
    _canvases.clear();
    _library = &_engine.Meshes();
    _quadMesh = _library->Find("quad");

    ExtractCamera(frame);
    RefreshDraws();
    ApplyAtmosphere(frame);  // first: the shadows fall along its sunlight
    ExtractWorld(frame);
    CopyPendingMatrix();
    frame.meshes.resize(_instanceCount);
    SortMeshesById(frame);
    SortCanvases();
    for (const Canvas* canvas : _canvases) VisitUi(canvas->Owner(), *canvas, true, UiScale{}, frame);
    TrimTextSlots(frame);
}

void RenderExtractor::ExtractCamera(RenderFrame& frame) const {
    const Camera* camera = Camera::Main();
    if (!camera) {
        frame.camera = CameraView{};
        return;
    }
    frame.camera.position = camera->Node().Position();
    frame.camera.rotation = camera->Node().Rotation();
    frame.camera.fieldOfView = camera->fieldOfView;
    frame.camera.nearPlane = camera->nearPlane;
    frame.camera.farPlane = camera->farPlane;
}

// --- world ------------------------------------------------------------------------------------

void RenderExtractor::RefreshDraws() {
    const uint64_t version = _engine.SceneVersion();
    if (version == _drawsVersion) return;
    _draws.clear();
    _particleRoom = 0;
    _shadowCount = 0;
    _atmosphere = nullptr;
    for (const auto& scene : _engine.Scenes())
        for (const auto& root : scene->Roots()) CollectDraws(*root);
    _drawsVersion = version;
    _recordsStamp = kNeverListed;
}

void RenderExtractor::CollectDraws(const SceneObject& object) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& behaviour : object.Behaviours()) {
        if (!behaviour->IsEnabled()) continue;
        const Kind kind = KindOf(*behaviour);
        if (kind == Kind::Atmosphere) _atmosphere = &static_cast<const Atmosphere&>(*behaviour);
        if (kind == Kind::Mesh || kind == Kind::Sprite || kind == Kind::Particles || kind == Kind::Text ||
            kind == Kind::Canvas || kind == Kind::Shadow)
            _draws.push_back({behaviour.get(), &object, object.Parent(), kind, false, 0, {}, {}});
        if (kind == Kind::Particles) _particleRoom += ParticleEffect::kMaxParticles;
        if (kind == Kind::Shadow) ++_shadowCount;
    }
    for (const auto& child : object.Children()) CollectDraws(*child);
}

void RenderExtractor::ExtractWorld(RenderFrame& frame) {
    RefreshDraws();
    // Each drawable adds at most one instance: room for all of them saves a check per instance. They go
    // straight into the frame, in hierarchy order; sorting by mesh, when needed, comes after.
    if (frame.meshes.size() < _draws.size()) frame.meshes.resize(_draws.size());
    _instances = frame.meshes.data();
    // Room for every effect's fullest burst, so particles coming and going never grow the list.
    if (frame.particles.capacity() < _particleRoom) frame.particles.reserve(_particleRoom);
    if (frame.shadows.capacity() < _shadowCount) frame.shadows.reserve(_shadowCount + _shadowCount / 2);
    // Taken before the pass: a renderer read in it may move the stamp (its first material), and then the
    // next frame reads them all again.
    const uint64_t stamp = DrawStamp();
    const bool readRenderers = _recordsStamp != stamp;
    for (size_t i = 0; i < _draws.size(); ++i) {
        // A herd's objects lie scattered on the heap: ask for the next items' memory ahead of time.
        if (i + kPrefetchAhead < _draws.size()) Prefetch(_draws[i + kPrefetchAhead], readRenderers);
        DrawItem& item = _draws[i];
        Behaviour& b = *item.behaviour;
        switch (item.kind) {
            case Kind::Mesh:
                if (readRenderers) ReadRenderer(item);
                if (item.drawn) AddMesh(item);
                break;
            case Kind::Sprite:
                AddSprite(static_cast<const SpriteRenderer&>(b));
                break;
            case Kind::Particles:
                AddParticles(static_cast<const ParticleEffect&>(b), frame);
                break;
            case Kind::Shadow:
                AddShadow(static_cast<const BlobShadow&>(b), frame);
                break;
            case Kind::Text:
                AddWorldText(static_cast<const TextLabel&>(b), frame);
                break;
            case Kind::Canvas:
                _canvases.push_back(&static_cast<const Canvas&>(b));
                break;
            default:
                break;
        }
    }
    _recordsStamp = stamp;
}

void RenderExtractor::Prefetch(const DrawItem& item, bool withBehaviour) {
    // What the refresh of the node and of its parent reads; the behaviour's fields when they are read.
    if (withBehaviour || item.kind != Kind::Mesh) PrefetchLines(item.behaviour, 3);
    item.object->PrefetchPose(item.parent != nullptr);
    if (item.parent) item.parent->PrefetchPose(true);
}

void RenderExtractor::ReadRenderer(DrawItem& item) {
    MeshRenderer& renderer = static_cast<MeshRenderer&>(*item.behaviour);
    item.drawn = renderer.ResolveMesh(*_library);
    if (!item.drawn) return;
    const Material& material = renderer.GetMaterial();
    item.mesh = renderer.Mesh();
    item.color = material.BaseColor();
    item.dimColor = material.ColorDim();
}

void RenderExtractor::AddMesh(const DrawItem& item) {
    const Mat4& world = item.object->Node().WorldMatrix();
    CopyPendingMatrix();
    _pendingWorld = &world;
    _pendingIndex = _instanceCount;
    NoteMesh(item.mesh);
    MeshInstance& instance = _instances[_instanceCount++];
    instance.mesh = item.mesh;
    instance.color = item.color;
    instance.dimColor = item.dimColor;
}

void RenderExtractor::AddSprite(const SpriteRenderer& sprite) {
    if (!_quadMesh) return;
    const Mat4 size = Mat4::TRS(Vec3::Zero(), Quat::Identity(), {sprite.size.x, sprite.size.y, 1.0f});
    // A flat panel has no shaded side: both faces take the sprite's colour.
    NoteMesh(*_quadMesh);
    _instances[_instanceCount++] = {*_quadMesh, sprite.Node().LocalToWorld() * size, sprite.color,
                                    sprite.color};
}

void RenderExtractor::AddParticles(const ParticleEffect& effect, RenderFrame& frame) {
    const int alive = effect.AliveCount();
    if (alive == 0) return;
    const Mat4 toWorld = effect.worldSpace ? Mat4::Identity() : effect.Node().LocalToWorld();
    for (int i = 0; i < alive; ++i) {
        const ParticleEffect::Particle& p = effect.ParticleAt(i);
        const Rgba color = effect.ColorOf(p);
        if (color.a <= 0.0f) continue;
        const Vec3 position = effect.worldSpace ? p.position : toWorld.TransformPoint(p.position);
        frame.particles.push_back({position, effect.size, color});
    }
}

void RenderExtractor::AddShadow(const BlobShadow& shadow, RenderFrame& frame) const {
    if (shadow.reach <= 0.0f || shadow.opacity <= 0.0f) return;
    // The blob falls along the sunlight, as a real shadow does, so it shows beside the object and moves
    // away from it as the object rises; a sun near the horizon still casts it mostly downwards.
    Vec3 along = frame.lightDirection.Normalized();
    if (along.y > -0.5f) along = (along + Vec3{0.0f, -1.0f, 0.0f}).Normalized();
    const Vec3 from = shadow.Node().Position();
    PhysicsWorld::RayHit hit;
    if (!_engine.Physics().World().RaycastStatic(from, from + along * shadow.reach, hit)) return;
    // Higher up, the blob grows fainter and a little wider, as a real shadow's soft edge does.
    const float height = std::clamp((from.y - hit.point.y) / shadow.reach, 0.0f, 1.0f);
    const float opacity = shadow.opacity * (1.0f - height) * (1.0f - height);
    if (opacity <= 0.01f) return;
    constexpr float kLift = 0.06f;  // world units above the surface, clear of its depth
    frame.shadows.push_back(
        {hit.point + hit.normal * kLift, hit.normal, shadow.radius * (1.0f + 0.6f * height), opacity});
}

void RenderExtractor::ApplyAtmosphere(RenderFrame& frame) const {
    if (_atmosphere) {
        _atmosphere->ApplyTo(frame);
        return;
    }
    static const RenderFrame kDefaults;
    frame.skyTop = kDefaults.skyTop;
    frame.skyHorizon = kDefaults.skyHorizon;
    frame.groundColor = kDefaults.groundColor;
    frame.mountainColor = kDefaults.mountainColor;
    frame.fogColor = kDefaults.fogColor;
    frame.fogStart = kDefaults.fogStart;
    frame.fogEnd = kDefaults.fogEnd;
    frame.lightDirection = kDefaults.lightDirection;
    frame.sunColor = kDefaults.sunColor;
    frame.shadeColor = kDefaults.shadeColor;
    frame.litColor = kDefaults.litColor;
}

void RenderExtractor::AddWorldText(const TextLabel& label, RenderFrame& frame) {
    if (label.text.empty() || label.color.a <= 0.0f || !label.IsWorldSpace()) return;
    WorldTextDraw& draw = NextSlot(frame.worldTexts, _slots.worldTexts);
    draw.text = label.text;
    draw.model = label.faceCamera ? Mat4::TRS(label.Node().Position(), frame.camera.rotation, Vec3::One())
                                  : label.Node().LocalToWorld();
    draw.fontSize = label.fontSize;
    draw.color = label.color;
}

void RenderExtractor::CopyPendingMatrix() {
    // A node's matrix is copied one instance later rather than at once: read back while its stores are
    // still in flight, it would cost more than computing it.
    if (_pendingWorld) _instances[_pendingIndex].model = *_pendingWorld;
    _pendingWorld = nullptr;
}

void RenderExtractor::SortMeshesById(RenderFrame& frame) {
    // Counting sort of indices: stable (hierarchy order within a mesh), free of allocation once sized,
    // and each instance is copied once.
    // Already in order (a scene of one kind of mesh): the list stays as it is. Otherwise it is sorted
    // from a copy; both keep their capacity.
    if (_inMeshOrder) return;
    frame.meshes.swap(_unsorted);
    const size_t meshCount = _engine.Meshes().SlotCount();
    _meshStarts.assign(meshCount + 1, 0);
    for (const MeshInstance& m : _unsorted) ++_meshStarts[m.mesh + 1];
    for (size_t i = 1; i <= meshCount; ++i) _meshStarts[i] += _meshStarts[i - 1];
    _order.resize(_unsorted.size());
    for (uint32_t i = 0; i < _unsorted.size(); ++i) _order[_meshStarts[_unsorted[i].mesh]++] = i;
    frame.meshes.clear();
    // Room for every drawable, as the next extraction fills this list; grown by half again at a time, so
    // a herd growing one deer at a time does not reallocate per deer.
    if (frame.meshes.capacity() < _draws.size())
        frame.meshes.reserve(std::max(_draws.size(), frame.meshes.capacity() * 3 / 2));
    for (const uint32_t i : _order) frame.meshes.push_back(_unsorted[i]);
}

// --- user interface ---------------------------------------------------------------------------

void RenderExtractor::SortCanvases() {
    // Insertion sort: stable, in place, and there are only a few canvases.
    for (size_t i = 1; i < _canvases.size(); ++i) {
        const Canvas* item = _canvases[i];
        size_t j = i;
        for (; j > 0 && _canvases[j - 1]->sortOrder > item->sortOrder; --j) _canvases[j] = _canvases[j - 1];
        _canvases[j] = item;
    }
}

void RenderExtractor::VisitUi(const SceneObject& object, const Canvas& canvas, bool isCanvasRoot,
                              const UiScale& parentScale, RenderFrame& frame) {
    if (!object.ActiveInHierarchy()) return;
    const Behaviour* rect = nullptr;
    for (const auto& behaviour : object.Behaviours()) {
        const Kind kind = KindOf(*behaviour);
        if (kind == Kind::Canvas && !isCanvasRoot) return;  // a nested canvas draws its own subtree
        if (kind == Kind::Rect) rect = behaviour.get();
    }
    UiScale scale = parentScale;
    if (rect) {
        const UiRect& placement = static_cast<const UiRect&>(*rect);
        const CanvasRect local = placement.Rect();
        // The canvas root is sized to the screen; its own node scale is not the interface's.
        if (!isCanvasRoot) scale = parentScale.Then(local, placement, object.Node().LocalScale());
        // A rectangle scaled flat (a folded panel) hides everything inside it.
        if (scale.Flat()) return;
        for (const auto& behaviour : object.Behaviours()) {
            if (!behaviour->IsEnabled()) continue;
            const Kind kind = KindOf(*behaviour);
            if (kind != Kind::Image && kind != Kind::Text) continue;
            AddUiElement(*behaviour, kind, scale.Apply(local), std::abs(scale.scale.y), canvas, frame);
        }
    }
    for (const auto& child : object.Children()) VisitUi(*child, canvas, false, scale, frame);
}

void RenderExtractor::AddUiElement(const Behaviour& element, Kind kind, const CanvasRect& rect,
                                   float textScale, const Canvas& canvas, RenderFrame& frame) {
    const float alpha = CanvasGroup::EffectiveAlpha(element.Owner());
    if (alpha <= 0.0f) return;
    const UiRectPx pixels = ToPixels(rect, canvas);
    if (kind == Kind::Image) {
        const Image& image = static_cast<const Image&>(element);
        const Rgba color = Faded(image.color, alpha);
        if (color.a <= 0.0f) return;
        const auto index = static_cast<uint32_t>(_slots.uiImages);
        UiImageDraw& draw = NextSlot(frame.uiImages, _slots.uiImages);
        draw.rect = pixels;
        draw.color = color;
        draw.sprite = image.sprite;
        frame.uiOrder.push_back({UiDraw::Kind::Image, index});
        return;
    }
    const TextLabel& label = static_cast<const TextLabel&>(element);
    const Rgba color = Faded(label.color, alpha);
    if (label.text.empty() || color.a <= 0.0f) return;
    const auto index = static_cast<uint32_t>(_slots.uiTexts);
    UiTextDraw& draw = NextSlot(frame.uiTexts, _slots.uiTexts);
    draw.text = label.text;
    draw.rect = pixels;
    draw.fontSizePx = label.fontSize * canvas.ScaleFactor() * textScale;
    draw.color = color;
    draw.align = label.alignment;
    frame.uiOrder.push_back({UiDraw::Kind::Text, index});
}

void RenderExtractor::TrimTextSlots(RenderFrame& frame) const {
    frame.worldTexts.resize(_slots.worldTexts);
    frame.uiImages.resize(_slots.uiImages);
    frame.uiTexts.resize(_slots.uiTexts);
}

// --- behaviour kinds --------------------------------------------------------------------------

RenderExtractor::Kind RenderExtractor::KindOf(const Behaviour& behaviour) {
    if (ComponentType::Is<MeshRenderer>(behaviour)) return Kind::Mesh;
    if (ComponentType::Is<SpriteRenderer>(behaviour)) return Kind::Sprite;
    if (ComponentType::Is<ParticleEffect>(behaviour)) return Kind::Particles;
    if (ComponentType::Is<TextLabel>(behaviour)) return Kind::Text;
    if (ComponentType::Is<Image>(behaviour)) return Kind::Image;
    if (ComponentType::Is<UiRect>(behaviour)) return Kind::Rect;
    if (ComponentType::Is<Canvas>(behaviour)) return Kind::Canvas;
    if (ComponentType::Is<BlobShadow>(behaviour)) return Kind::Shadow;
    if (ComponentType::Is<Atmosphere>(behaviour)) return Kind::Atmosphere;
    return Kind::Other;
}

}  // namespace sleigh
