#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/RenderFrame.h"
#include "platform/ui/UiScale.h"

namespace sleigh {

class Atmosphere;
class Behaviour;
class BlobShadow;
class Canvas;
class Engine;
class MeshLibrary;
class MeshRenderer;
class ParticleEffect;
class RenderBackend;
class SceneNode;
class SceneObject;
class SpriteRenderer;
class TextLabel;
class UiRect;
struct CanvasRect;

/// Turns the loaded scenes into a RenderFrame once per frame and hands it to the renderer.
///
/// What is drawn: the main camera's view, under the sky and light of the last enabled Atmosphere; every
/// enabled MeshRenderer, SpriteRenderer (a "quad" scaled to its size), ParticleEffect, BlobShadow (on the
/// ground found by a ray down) and world-space TextLabel on an active object; then every enabled Canvas in
/// sortOrder (ties in hierarchy order), its Images and TextLabels with a UiRect in hierarchy order, in
/// window pixels, their alpha multiplied by their CanvasGroups' (elements at alpha 0 are skipped).
/// A UI node's scale acts about its rectangle's pivot and on everything inside it, text size included;
/// a subtree scaled flat on either axis is not drawn.
/// Mesh instances come sorted by mesh id (hierarchy order within a mesh), so each mesh is one batch.
/// In steady state an extraction allocates nothing: the frame's lists keep their capacity.
/// The world's drawables are listed once and walked flat each frame; the list is made again when the
/// engine's SceneVersion moves, so a change of objects, parents, activation or enabled flags shows in
/// the next extraction. The list also holds what each mesh renderer draws (its mesh and colours), read
/// again only when the DrawStamp moves, so a steady frame reads no renderer, only the nodes' poses.
class RenderExtractor : public EngineSystem {
public:
    explicit RenderExtractor(Engine& engine) : _engine(engine) {}

    /// Replaces the contents of `frame` with what the loaded scenes would draw now.
    void Extract(RenderFrame& frame);
    /// Extracts into the system's own frame and draws it, when a backend is set (presenting is the
    /// window's business).
    void LateFrame() override;

    void SetBackend(RenderBackend* backend) { _backend = backend; }
    RenderBackend* Backend() const { return _backend; }
    /// The frame most recently extracted by LateFrame.
    const RenderFrame& LastFrame() const { return _frame; }

private:
    enum class Kind : uint8_t {
        Other,
        Mesh,
        Sprite,
        Particles,
        Text,
        Image,
        Rect,
        Canvas,
        Shadow,
        Atmosphere
    };
    /// An enabled drawable on an active object, in hierarchy order.
    struct DrawItem {
        Behaviour* behaviour;
        const SceneObject* object;  ///< the behaviour's owner, whose node a refresh reads
        const SceneObject* parent;  ///< null at the root; for prefetching
        Kind kind;
        // A mesh renderer's drawn state, as read at _recordsStamp.
        bool drawn = false;  ///< its mesh resolved
        MeshId mesh = 0;
        Rgba color;
        Rgba dimColor;
    };
    /// Text-holding draws are reused slot by slot so their strings keep their buffers.
    struct TextSlots {
        size_t worldTexts = 0;
        size_t uiImages = 0;
        size_t uiTexts = 0;
    };

    /// What a behaviour draws as, answered by its class id without a cast.
    static Kind KindOf(const Behaviour& behaviour);

    void ExtractCamera(RenderFrame& frame) const;
    void RefreshDraws();
    void CollectDraws(const SceneObject& object);
    void ExtractWorld(RenderFrame& frame);
    static void Prefetch(const DrawItem& item, bool withBehaviour);
    void ReadRenderer(DrawItem& item);
    void AddMesh(const DrawItem& item);
    void AddSprite(const SpriteRenderer& sprite);
    static void AddParticles(const ParticleEffect& effect, RenderFrame& frame);
    void AddShadow(const BlobShadow& shadow, RenderFrame& frame) const;
    void ApplyAtmosphere(RenderFrame& frame) const;
    void AddWorldText(const TextLabel& label, RenderFrame& frame);
    void SortCanvases();
    void VisitUi(const SceneObject& object, const Canvas& canvas, bool isCanvasRoot,
                 const UiScale& parentScale, RenderFrame& frame);
    void AddUiElement(const Behaviour& element, Kind kind, const CanvasRect& rect, float textScale,
                      const Canvas& canvas, RenderFrame& frame);
    /// Keeps _inMeshOrder for an instance of `mesh` added after the others.
    void NoteMesh(MeshId mesh) {
        _inMeshOrder = _inMeshOrder && mesh >= _lastMesh;
        _lastMesh = mesh;
    }
    void CopyPendingMatrix();
    void SortMeshesById(RenderFrame& frame);
    void TrimTextSlots(RenderFrame& frame) const;

    Engine& _engine;
    RenderBackend* _backend = nullptr;
    MeshLibrary* _library = nullptr;  ///< the engine's, taken once per extraction
    RenderFrame _frame;

    static constexpr uint64_t kNeverListed = ~uint64_t{0};
    std::vector<DrawItem> _draws;
    uint64_t _drawsVersion = kNeverListed;    ///< the engine's SceneVersion when _draws was made
    uint64_t _recordsStamp = kNeverListed;    ///< the DrawStamp when the renderers' states were read
    size_t _particleRoom = 0;                 ///< the most particles the listed effects can show at once
    size_t _shadowCount = 0;                  ///< blob shadows listed
    const Atmosphere* _atmosphere = nullptr;  ///< the last listed; null: the frame's own defaults
    std::vector<const Canvas*> _canvases;
    std::vector<MeshInstance>
        _unsorted;  ///< this frame's instances in hierarchy order, when out of mesh order
    MeshInstance* _instances = nullptr;  ///< the frame's list being filled; the first _instanceCount are set
    size_t _instanceCount = 0;
    bool _inMeshOrder = true;             ///< the instances so far come sorted by mesh
    MeshId _lastMesh = 0;                 ///< the mesh of the latest instance
    const Mat4* _pendingWorld = nullptr;  ///< the node matrix of instance _pendingIndex, still to copy
    size_t _pendingIndex = 0;
    std::vector<uint32_t> _meshStarts;
    std::vector<uint32_t> _order;  ///< instance indices sorted by mesh
    TextSlots _slots;
    std::optional<MeshId> _quadMesh;  ///< looked up once per extraction
};

}  // namespace sleigh
