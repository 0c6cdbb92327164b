#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backends/gl/FontAtlas.h"
#include "backends/gl/GlMeshCache.h"
#include "backends/gl/GlProgram.h"
#include "backends/gl/QuadInstance.h"
#include "backends/gl/ViewProjection.h"
#include "platform/render/RenderBackend.h"

struct SDL_Window;

namespace sleigh {

/// OpenGL 3.3 core renderer: sky gradient with far mountains over a hazy valley, lit instanced meshes with
/// fog, soft blob shadows on the ground, camera-facing particles, outlined world and UI text from a FreeType
/// glyph atlas, and UI rectangles, discs and procedural sprite pictures (UiSpriteShapes) in painter's order.
/// A frame costs one draw call for the sky, one per mesh id with an instance on screen, one for shadows,
/// particles and world text, and one to kMaxUiCalls for the UI (its pictures are drawn by a program of
/// their own; see DrawUiQuads). Instances whose bounding sphere lies wholly outside the view
/// are left out before they reach the GPU: a course's scenery behind the camera costs nothing.
class GlRenderer : public RenderBackend {
public:
    /// The most calls the UI is drawn in: runs of plain quads and of pictures take turns up to this many,
    /// beyond it the whole UI is drawn in one call by the program with pictures.
    static constexpr int kMaxUiCalls = 4;

    struct CreateResult {
        std::unique_ptr<GlRenderer> renderer;  ///< null on failure
        std::string error;
    };

    /// Sets up on the window's current GL context. `fontPath` empty uses the bundled DejaVu Sans; a font that
    /// cannot be opened is logged and text is left out, the rest still draws.
    [[nodiscard]] static CreateResult Create(SDL_Window* window, const std::string& fontPath = {});
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Draw(const RenderFrame& frame, const MeshLibrary& meshes) override;
    bool SaveScreenshot(const std::string& path) override;
    void Present() override;
    int DrawCallsLastFrame() const override { return _drawCalls; }
    /// Meshes with a GPU copy now; a mesh that left the library loses its copy at the next draw.
    size_t UploadedMeshCount() const { return _meshCache.UploadedCount(); }

    /// Reads the back buffer as RGB bytes, top row first. False when the drawable is empty.
    bool ReadPixels(std::vector<uint8_t>& rgb, int& width, int& height);

private:
    explicit GlRenderer(SDL_Window* window) : _window(window) {}
    bool Init(const std::string& fontPath, std::string& error);
    void CreateAtlasTexture();
    void CreateRidgeTexture();
    void CreateQuadGeometry();

    void DrawSky(const RenderFrame& frame, const ViewProjection& camera);
    void DrawMeshes(const RenderFrame& frame, const MeshLibrary& meshes, const ViewProjection& camera);
    const std::vector<MeshInstance>& InstancesByMesh(const RenderFrame& frame);
    void GatherVisibleInstances(const std::vector<MeshInstance>& instances, const MeshLibrary& meshes,
                                const ViewProjection& camera, float fogEnd);
    void PointMeshInstances(size_t first) const;
    void BuildWorldQuads(const RenderFrame& frame, const ViewProjection& camera);
    void BuildUiQuads(const RenderFrame& frame);
    void AppendText(std::string_view text, Vec3 anchor, Vec3 perPixelX, Vec3 perPixelY, int align,
                    Rgba color);
    void AppendOutlinedText(std::string_view text, Vec3 anchor, Vec3 perPixelX, Vec3 perPixelY, int align,
                            Rgba color);
    float SpriteMode(const std::string& sprite);
    void DrawQuads(const RenderFrame& frame, const ViewProjection& camera, int width, int height);
    void DrawQuadRange(size_t first, size_t count);
    void UseQuadProgram(bool pictures, const RenderFrame& frame, const ViewProjection& camera,
                        const Mat4& toClip, float fogAmount);
    void DrawUiQuads(const RenderFrame& frame, const ViewProjection& camera, const Mat4& toClip);
    void PointQuadInstances(size_t first) const;
    void Stream(GLuint buffer, size_t& capacity, const void* data, size_t bytes);

    SDL_Window* _window = nullptr;
    GlProgram _skyProgram, _meshProgram, _quadProgram, _pictureProgram;
    struct {
        GLint right = -1, up = -1, forward = -1, tanHalf = -1, top = -1, horizon = -1, ground = -1,
              mountain = -1, ridges = -1;
    } _skyUniforms;
    struct {
        GLint viewProj = -1, cameraPos = -1, toLight = -1, sunColor = -1, shade = -1, lit = -1, fogColor = -1,
              fogRange = -1;
    } _meshUniforms;
    struct QuadUniforms {
        GLint viewProj = -1, cameraPos = -1, fogColor = -1, fogRange = -1, fogAmount = -1, atlas = -1;
    };
    QuadUniforms _quadUniforms, _pictureUniforms;

    GlMeshCache _meshCache;
    GLuint _emptyVao = 0;
    GLuint _meshInstanceBuffer = 0;
    size_t _meshInstanceCapacity = 0;
    std::vector<MeshInstance> _sortedInstances;
    /// This frame's instances that can show on screen, mesh by mesh, and the draw of each mesh among them.
    std::vector<MeshInstance> _visibleInstances;
    struct MeshBatch {
        const GlMeshCache::GpuMesh* mesh;
        size_t first, count;
    };
    std::vector<MeshBatch> _meshBatches;

    FontAtlas _font;
    GLuint _atlasTexture = 0;
    GLuint _ridgeTexture = 0;  ///< on texture unit 1, for the sky
    GLuint _quadVao = 0, _quadCornerBuffer = 0, _quadInstanceBuffer = 0;
    size_t _quadInstanceCapacity = 0;
    std::vector<QuadInstance> _quads;  ///< world quads first, then the UI's
    size_t _worldQuadCount = 0;

    std::vector<uint8_t> _readback;
    int _drawCalls = 0;
    bool _warnedUnknownMesh = false;
    bool _warnedUnknownSprite = false;
};

}  // namespace sleigh
