/*
 * Draws a RenderFrame into an SDL window with OpenGL: instanced meshes, then the sky, then blended
 * quads for shadows, particles, text and UI. Create runs Init, which builds the programs, textures
 * and quad geometry once, and Draw is then called per frame, followed by Present. Each frame
 * gathers its mesh instances and quads into reused vectors, streams each kind to one buffer and
 * draws ranges of it. The passes share GL state, so each sets the depth, cull and blend modes it
 * needs. Texture unit 0 holds the glyph atlas and unit 1 the mountain skylines.
 */
#include "backends/gl/GlRenderer.h"

#include <SDL2/SDL_video.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "backends/gl/GlShaderSources.h"
#include "backends/gl/UiSpriteShapes.h"
#include "backends/gl/ViewFrustum.h"

namespace sleigh {
namespace {

// Also the second try in Init when another font was chosen but fails to load.
constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// With a buffer bound, GL reads the pointer argument of an attribute call as a byte offset into
// that buffer.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

/// The font to try first: the caller's, else the one found at configure time, else the system's.
std::string ChooseFont(const std::string& requested) {
    if (!requested.empty()) return requested;
#ifdef SLEIGH_FONT
    const std::string configured = SLEIGH_FONT;
    // CMake gives a search that failed a value ending in NOTFOUND, which is not a path.
    if (!configured.empty() && configured.find("NOTFOUND") == std::string::npos) return configured;
#endif
    return kFallbackFont;
}

// Equal neighbours count as sorted, and so does a list of none or one.
bool IsSortedByMesh(const std::vector<MeshInstance>& meshes) {
    for (size_t i = 1; i < meshes.size(); ++i) {
        if (meshes[i].mesh < meshes[i - 1].mesh) return false;
    }
    return true;
}

// Maps pixels with the origin at the bottom left to clip space, which runs from -1 to 1. At a
// width of 800, x = 0 gives -1, 400 gives 0 and 800 gives 1. The last row indexed here holds the
// translation, as the matrix is uploaded without transposing.
Mat4 PixelToClip(int width, int height) {
    Mat4 m;
    m.m[0][0] = 2.0f / static_cast<float>(width);
    m.m[1][1] = 2.0f / static_cast<float>(height);
    m.m[3][0] = -1.0f;
    m.m[3][1] = -1.0f;
    return m;
}

void SetVec3(GLint location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }
void SetRgb(GLint location, Rgba c) { glUniform3f(location, c.r, c.g, c.b); }

/// Text is drawn over a dark outline this many atlas pixels wide (eight copies of it around its place) and
/// a drop shadow below it, so light lettering keeps its contrast over snow and pale sky alike.
constexpr float kOutlineWidth = 4.0f;
// In atlas pixels, applied both to the right and downwards.
constexpr float kShadowOffset = 5.0f;
// The alpha is not used: AppendOutlinedText puts the text's own in its place.
constexpr Rgba kOutlineInk{0.03f, 0.05f, 0.14f, 1.0f};
/// The colour of blob shadows: a deep blue, as shade on snow under a blue sky is.
constexpr Rgba kShadowInk{0.10f, 0.16f, 0.34f, 1.0f};

}  // namespace

// Returns either a renderer or an error text. The context must be current on the calling thread,
// since Init starts with GL calls.
GlRenderer::CreateResult GlRenderer::Create(SDL_Window* window, const std::string& fontPath) {
    if (!window || !SDL_GL_GetCurrentContext())
        return {nullptr, "GlRenderer needs a window with a current context"};
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(window));
    std::string error;
    if (!renderer->Init(fontPath, error)) return {nullptr, error};
    return {std::move(renderer), {}};
}

// A shader that does not build ends the set-up with false, while a missing font only costs the
// text: the run goes on without lettering.
bool GlRenderer::Init(const std::string& fontPath, std::string& error) {
    // The picture program is the quad fragment shader with kWithPictures put in front, so it
    // handles the plain quad modes as well.
    const std::string pictures = std::string(GlShaderSources::kWithPictures) + GlShaderSources::kQuadFragment;
    if (!_skyProgram.Build("sky", GlShaderSources::kSkyVertex, GlShaderSources::kSkyFragment, error) ||
        !_meshProgram.Build("mesh", GlShaderSources::kMeshVertex, GlShaderSources::kMeshFragment, error) ||
        !_quadProgram.Build("quad", GlShaderSources::kQuadVertex, GlShaderSources::kQuadFragment, error) ||
        !_pictureProgram.Build("picture", GlShaderSources::kQuadVertex, pictures.c_str(), error)) {
        return false;
    }
    _skyUniforms = {
        _skyProgram.Uniform("uRight"),   _skyProgram.Uniform("uUp"),       _skyProgram.Uniform("uForward"),
        _skyProgram.Uniform("uTanHalf"), _skyProgram.Uniform("uTop"),      _skyProgram.Uniform("uHorizon"),
        _skyProgram.Uniform("uGround"),  _skyProgram.Uniform("uMountain"), _skyProgram.Uniform("uRidges")};
    _meshUniforms = {_meshProgram.Uniform("uViewProj"), _meshProgram.Uniform("uCameraPos"),
                     _meshProgram.Uniform("uToLight"),  _meshProgram.Uniform("uSunColor"),
                     _meshProgram.Uniform("uShade"),    _meshProgram.Uniform("uLit"),
                     _meshProgram.Uniform("uFogColor"), _meshProgram.Uniform("uFogRange")};
    // The same uniform names are looked up separately in both programs, because locations belong
    // to one program.
    const auto quadUniforms = [](const GlProgram& program) {
        return QuadUniforms{program.Uniform("uViewProj"),  program.Uniform("uCameraPos"),
                            program.Uniform("uFogColor"),  program.Uniform("uFogRange"),
                            program.Uniform("uFogAmount"), program.Uniform("uAtlas")};
    };
    _quadUniforms = quadUniforms(_quadProgram);
    _pictureUniforms = quadUniforms(_pictureProgram);

    const std::string font = ChooseFont(fontPath);
    std::string fontError;
    // The fallback is tried only if it was not the font that just failed. The message printed is
    // the one from the last attempt.
    if (!_font.Load(font, fontError) && !(font != kFallbackFont && _font.Load(kFallbackFont, fontError))) {
        std::fprintf(stderr, "sleighride: text is not drawn: %s\n", fontError.c_str());
    }
    // The sky needs no vertex data, but a core profile draws nothing without a bound vertex array.
    glGenVertexArrays(1, &_emptyVao);
    glGenBuffers(1, &_meshInstanceBuffer);
    CreateAtlasTexture();
    CreateRidgeTexture();
    CreateQuadGeometry();
    _quads.reserve(4096);
    return true;
}

// The context must still be current here. The programs and the mesh cache free their own objects
// in their destructors, after this body.
GlRenderer::~GlRenderer() {
    glDeleteVertexArrays(1, &_emptyVao);
    glDeleteVertexArrays(1, &_quadVao);
    const GLuint buffers[] = {_meshInstanceBuffer, _quadCornerBuffer, _quadInstanceBuffer};
    glDeleteBuffers(3, buffers);
    glDeleteTextures(1, &_atlasTexture);
    glDeleteTextures(1, &_ridgeTexture);
}

// Without a font the atlas is a single pixel of zero coverage, so the quad programs still have a
// complete texture to sample.
void GlRenderer::CreateAtlasTexture() {
    glGenTextures(1, &_atlasTexture);
    glBindTexture(GL_TEXTURE_2D, _atlasTexture);
    // Rows are one byte per pixel and tightly packed. The default alignment of 4 would read a
    // 102-pixel row as 104 bytes and skew the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const uint8_t blank = 0;
    const bool loaded = _font.IsLoaded();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, loaded ? _font.Width() : 1, loaded ? _font.Height() : 1, 0, GL_RED,
                 GL_UNSIGNED_BYTE, loaded ? _font.Pixels().data() : &blank);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void GlRenderer::CreateRidgeTexture() {
    // Three skylines of far mountains around the compass (sharp peaks over rolling shoulders), the
    // nearest lowest, as heights above the horizon in units of kRidgeScale.
    constexpr int kSamples = 4096;
    constexpr float kPi = 3.14159265f;
    // A phase of its own for each range keeps the three skylines from peaking at the same angles.
    constexpr float kPhase[3] = {0.7f, 2.9f, 4.6f};
    constexpr float kHeight[3] = {0.11f, 0.07f, 0.035f};
    std::vector<uint8_t> texels(static_cast<size_t>(kSamples) * 4);
    for (int i = 0; i < kSamples; ++i) {
        // The angle at the texel's centre, running from just above -pi to just below pi.
        const float angle = (static_cast<float>(i) + 0.5f) / kSamples * 2.0f * kPi - kPi;
        for (int range = 0; range < 3; ++range) {
            const float phase = kPhase[range];
            // The absolute sine has a sharp crease where it crosses zero, and one minus it turns
            // that into a pointed peak. The factor 4 gives eight peaks around the circle. All
            // three factors (4, 9, 31) are whole numbers, so the skyline meets itself where the
            // circle closes.
            const float peaks = 1.0f - std::abs(std::sin(angle * 4.0f + phase));
            const float shoulders = 0.5f + 0.5f * std::sin(angle * 9.0f + 1.7f * phase);
            const float detail = std::sin(angle * 31.0f + phase) * 0.5f + 0.5f;
            // The four weights add up to 1 (0.3 + 0.45 + 0.18 + 0.07), so kHeight is the most a
            // range can reach and 0.3 of it the least.
            const float height =
                kHeight[range] * (0.3f + 0.45f * peaks * peaks + 0.18f * shoulders + 0.07f * detail);
            // Ranges 0, 1 and 2 go to red, green and blue; alpha stays 0. A height of half
            // kRidgeScale is stored as 128, and anything above the scale is cut to 255.
            texels[static_cast<size_t>(i) * 4 + static_cast<size_t>(range)] = static_cast<uint8_t>(
                std::lround(std::clamp(height / GlShaderSources::kRidgeScale, 0.0f, 1.0f) * 255.0f));
        }
    }
    glGenTextures(1, &_ridgeTexture);
    // Unit 1 is used for this texture alone, so it stays bound and DrawSky only has to name the
    // unit.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _ridgeTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSamples, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // No mipmaps are made, and GL's default minifying filter would need them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Repeating around the compass lets the filter blend the last texel with the first, so no seam
    // shows there.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Later texture binds expect unit 0 to be active.
    glActiveTexture(GL_TEXTURE0);
}

// Sets up what stays the same between frames. Attribute 0 is the corner shared by all quads, while
// 1 to 6 advance once per instance; their pointers are left to PointQuadInstances, which must run
// before each draw.
void GlRenderer::CreateQuadGeometry() {
    static constexpr float kCorners[] = {0, 0, 1, 0, 0, 1, 1, 1};  // a triangle strip
    glGenVertexArrays(1, &_quadVao);
    glGenBuffers(1, &_quadCornerBuffer);
    glGenBuffers(1, &_quadInstanceBuffer);
    glBindVertexArray(_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, _quadCornerBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kCorners), kCorners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    for (GLuint attribute = 1; attribute <= 6; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribDivisor(attribute, 1);
    }
    glBindVertexArray(0);
}

// Replaces the buffer's contents for this frame. The capacity only grows, to the larger of the
// need and twice the old size: from 1000 bytes, a need of 1200 gives 2000 and a need of 5000 gives
// 5000.
void GlRenderer::Stream(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    // Orphaning the old store lets the driver keep drawing from it while we fill a fresh one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    // Only the first `bytes` of the store are defined after this; the rest is spare room that must
    // not be drawn.
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Renders one frame into the back buffer; nothing shows until Present. A minimised window ends it
// early, after the cache has followed the library.
void GlRenderer::Draw(const RenderFrame& frame, const MeshLibrary& meshes) {
    _drawCalls = 0;
    _meshCache.Sync(meshes);  // meshes that left the library give back their buffers, drawn this frame or not
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    if (width <= 0 || height <= 0) return;  // minimised
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask, so the depth buffer would not be cleared with writes off.
    glDepthMask(GL_TRUE);
    glClearColor(frame.skyHorizon.r, frame.skyHorizon.g, frame.skyHorizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const ViewProjection camera =
        ViewProjection::From(frame.camera, static_cast<float>(width) / static_cast<float>(height));
    DrawMeshes(frame, meshes, camera);
    DrawSky(frame, camera);  // after the meshes: the depth test leaves it only the pixels they left empty
    DrawQuads(frame, camera, width, height);
    glBindVertexArray(0);
}

// Draws the background behind everything solid. It writes no depth, so the world quads that follow
// are tested against the meshes alone.
void GlRenderer::DrawSky(const RenderFrame& frame, const ViewProjection& camera) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);  // the sky lies on the far plane, where the cleared depth is
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    _skyProgram.Use();
    SetVec3(_skyUniforms.right, camera.right);
    SetVec3(_skyUniforms.up, camera.up);
    SetVec3(_skyUniforms.forward, camera.forward);
    // Half extents of the view at distance 1, across and up: with a vertical 0.5 and an aspect of
    // 1.6 the horizontal one is 0.8.
    glUniform2f(_skyUniforms.tanHalf, camera.tanHalfFovY * camera.aspect, camera.tanHalfFovY);
    SetRgb(_skyUniforms.top, frame.skyTop);
    SetRgb(_skyUniforms.horizon, frame.skyHorizon);
    SetRgb(_skyUniforms.ground, frame.groundColor);
    SetRgb(_skyUniforms.mountain, frame.mountainColor);
    // The texture unit on which CreateRidgeTexture left the skylines.
    glUniform1i(_skyUniforms.ridges, 1);
    glBindVertexArray(_emptyVao);
    // One triangle with no vertex arrays enabled; the vertex shader works out its corners itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    ++_drawCalls;
}

// Brings instances of a mesh together so each mesh needs one draw call. A frame already in order
// is used as it is, without a copy. The result refers to the frame or to _sortedInstances, so it
// holds only while the frame lives and until the next call that sorts.
const std::vector<MeshInstance>& GlRenderer::InstancesByMesh(const RenderFrame& frame) {
    if (IsSortedByMesh(frame.meshes)) return frame.meshes;
    _sortedInstances.assign(frame.meshes.begin(), frame.meshes.end());
    // Stable, so instances of the same mesh keep the order the frame gave them.
    std::stable_sort(_sortedInstances.begin(), _sortedInstances.end(),
                     [](const MeshInstance& a, const MeshInstance& b) { return a.mesh < b.mesh; });
    return _sortedInstances;
}

// Makes instance `first` of the stream the start of the next draw. The draw call used has no
// argument for a first instance, so the attribute offsets move instead. The pointers are stored in
// the bound vertex array, hence the mesh's own must be bound before this.
void GlRenderer::PointMeshInstances(size_t first) const {
    constexpr size_t kStride = sizeof(MeshInstance);
    const size_t base = first * kStride;
    glBindBuffer(GL_ARRAY_BUFFER, _meshInstanceBuffer);
    for (GLuint column = 0; column < 4; ++column) {
        // A matrix attribute fills one location per column: 2 to 5 here, each 16 bytes after the
        // last.
        glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, kStride,
                              Offset(base + offsetof(MeshInstance, model) + column * 4 * sizeof(float)));
    }
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, kStride, Offset(base + offsetof(MeshInstance, color)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, kStride, Offset(base + offsetof(MeshInstance, dimColor)));
}

// Splits the sorted instances into runs of one mesh, keeps those that can be seen and records a
// batch per run. Ids 3, 3, 7 with the second 3 off screen give two batches: mesh 3 from 0, count
// 1, and mesh 7 from 1, count 1.
void GlRenderer::GatherVisibleInstances(const std::vector<MeshInstance>& instances, const MeshLibrary& meshes,
                                        const ViewProjection& camera, float fogEnd) {
    _visibleInstances.clear();
    _meshBatches.clear();
    const ViewFrustum frustum(camera.viewProjection);
    // Keeps the distance at 1 or more, even for a frame whose fog end is zero or negative.
    const float fogOut = std::max(fogEnd, 1.0f);
    // Prepare runs this once for a new vertex array, which is still bound from the upload. The
    // offsets follow later, in PointMeshInstances.
    const auto enableInstanceAttributes = [] {
        for (GLuint attribute = 2; attribute <= 7; ++attribute) {
            glEnableVertexAttribArray(attribute);
            glVertexAttribDivisor(attribute, 1);
        }
    };
    for (size_t first = 0; first < instances.size();) {
        const MeshId id = instances[first].mesh;
        size_t end = first + 1;
        while (end < instances.size() && instances[end].mesh == id) ++end;
        // The batches keep these pointers into the cache's vector. They stay valid because Prepare
        // grows it to the library's full slot count before it returns the first one, and the
        // library does not change during the loop.
        if (const GlMeshCache::GpuMesh* mesh = _meshCache.Prepare(id, meshes, enableInstanceAttributes)) {
            const size_t start = _visibleInstances.size();
            for (size_t i = first; i < end; ++i) {
                // The mesh's bounding sphere placed by this instance's matrix, so both tests below
                // work in world space.
                const MeshBounds bounds = mesh->bounds.Transformed(instances[i].model);
                if (frustum.Excludes(bounds.centre, bounds.radius)) continue;
                // Wholly past the fog's end it would be drawn in the fog's colour only: the haze behind
                // it shows instead.
                const float reach = fogOut + bounds.radius;
                // Compares squares to save the root. With the fog ending at 100 and a radius of 5,
                // the instance goes once its centre is more than 105 away.
                if ((bounds.centre - camera.position).SqrLength() > reach * reach) continue;
                _visibleInstances.push_back(instances[i]);
            }
            if (_visibleInstances.size() > start)
                _meshBatches.push_back({mesh, start, _visibleInstances.size() - start});
        } else if (!meshes.Contains(id) && !_warnedUnknownMesh) {
            // A mesh that is known but empty is passed over silently; only an unknown id is
            // reported, and only the first time.
            std::fprintf(stderr, "sleighride: skipping instances of unknown mesh id %u\n", id);
            _warnedUnknownMesh = true;
        }
        first = end;
    }
}

// Draws the visible instances with one call per batch, all fed by a single upload. It may return
// before setting any GL state, so later passes cannot count on the modes chosen here.
void GlRenderer::DrawMeshes(const RenderFrame& frame, const MeshLibrary& meshes,
                            const ViewProjection& camera) {
    if (frame.meshes.empty()) return;
    GatherVisibleInstances(InstancesByMesh(frame), meshes, camera, frame.fogEnd);
    if (_meshBatches.empty()) return;
    Stream(_meshInstanceBuffer, _meshInstanceCapacity, _visibleInstances.data(),
           _visibleInstances.size() * sizeof(MeshInstance));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    _meshProgram.Use();
    glUniformMatrix4fv(_meshUniforms.viewProj, 1, GL_FALSE, &camera.viewProjection.m[0][0]);
    SetVec3(_meshUniforms.cameraPos, camera.position);
    // The frame gives the direction in which light travels; the shader wants the way back to its
    // source. A zero direction stays zero and is replaced by light from straight above.
    Vec3 toLight = -frame.lightDirection.Normalized();
    if (toLight.SqrLength() == 0.0f) toLight = Vec3::Up();
    SetVec3(_meshUniforms.toLight, toLight);
    SetRgb(_meshUniforms.sunColor, frame.sunColor);
    SetRgb(_meshUniforms.shade, frame.shadeColor);
    SetRgb(_meshUniforms.lit, frame.litColor);
    SetRgb(_meshUniforms.fogColor, frame.fogColor);
    glUniform2f(_meshUniforms.fogRange, frame.fogStart, frame.fogEnd);
    // Meshes without vertex colours read these constants: the instance's colours stand alone.
    glVertexAttrib3f(GlMeshCache::kColorAttribute, 1.0f, 1.0f, 1.0f);
    // A constant attribute value belongs to the context, not to the vertex array, so setting it
    // once serves all batches.
    glVertexAttrib3f(GlMeshCache::kDimColorAttribute, 1.0f, 1.0f, 1.0f);
    for (const MeshBatch& batch : _meshBatches) {
        glBindVertexArray(batch.mesh->vao);
        PointMeshInstances(batch.first);
        // The null pointer means offset 0 in the index buffer that the vertex array remembers.
        glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.count));
        ++_drawCalls;
    }
}

// Adds the text ten times: one shadow, eight outline copies and the lettering. A label of 5
// visible glyphs thus costs 50 quads. `perPixelX` and `perPixelY` are the steps for one atlas
// pixel, which lets the same code serve world and UI text.
void GlRenderer::AppendOutlinedText(std::string_view text, Vec3 anchor, Vec3 perPixelX, Vec3 perPixelY,
                                    int align, Rgba color) {
    if (!_font.IsLoaded() || text.empty()) return;
    // Shadow and outline go first so the lettering is painted over them; they fade with the text.
    const Rgba ink{kOutlineInk.r, kOutlineInk.g, kOutlineInk.b, color.a};
    // Adding the x step and taking away the y step moves the copy right and down, as y points up.
    AppendText(text, anchor + (perPixelX - perPixelY) * kShadowOffset, perPixelX, perPixelY, align, ink);
    // Half the square root of 2, so the diagonal copies lie as far from the text as the straight
    // ones.
    constexpr float kDiagonal = 0.7071068f;
    constexpr float kAround[8][2] = {{1, 0},  {kDiagonal, kDiagonal},   {0, 1},  {-kDiagonal, kDiagonal},
                                     {-1, 0}, {-kDiagonal, -kDiagonal}, {0, -1}, {kDiagonal, -kDiagonal}};
    for (const auto& d : kAround)
        AppendText(text, anchor + (perPixelX * d[0] + perPixelY * d[1]) * kOutlineWidth, perPixelX, perPixelY,
                   align, ink);
    AppendText(text, anchor, perPixelX, perPixelY, align, color);
}

// Lays out the text in atlas pixels around the anchor and adds a quad per visible glyph. A
// negative `align` starts lines at the anchor, a positive one ends them there and zero centres
// them.
void GlRenderer::AppendText(std::string_view text, Vec3 anchor, Vec3 perPixelX, Vec3 perPixelY, int align,
                            Rgba color) {
    if (!_font.IsLoaded() || text.empty()) return;
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    const float lineHeight = _font.LineHeight();
    // The band between ascender and descender of the whole block is centred on the anchor.
    float baseline =
        (static_cast<float>(lines - 1) * 0.5f) * lineHeight - (_font.Ascender() + _font.Descender()) * 0.5f;
    // For two lines with a line height of 70, ascender 60 and descender -15, the baselines are
    // 12.5 and -57.5, and the block spans 72.5 to -72.5.
    size_t lineStart = 0;
    // The comparison includes the end of the text, so an empty line after a final break is stepped
    // through too. The last line sets the start past the size, which ends the loop.
    while (lineStart <= text.size()) {
        // Without a further break `find` gives npos, which the minimum turns into the end of the
        // text.
        const size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        const float width = _font.LineWidth(line);
        float pen = align < 0 ? 0.0f : (align > 0 ? -width : -width * 0.5f);
        for (char c : line) {
            if (FontAtlas::IsContinuationByte(c)) continue;
            const FontAtlas::Glyph& g = _font.GlyphFor(c);
            // A space has no bitmap and needs no quad, but the pen still moves on below.
            if (g.width > 0.0f && g.height > 0.0f) {
                // The quad's origin is its lower left corner, while `top` measures up to the upper
                // edge, so the height comes off.
                const float x = pen + g.left, y = baseline + g.top - g.height;
                // The texture's v runs downwards and the quad's y upwards, so the origin takes v1,
                // the glyph's bottom row, and the far corner v0.
                _quads.push_back({anchor + perPixelX * x + perPixelY * y, perPixelX * g.width,
                                  perPixelY * g.height, g.u0, g.v1, g.u1, g.v0, color, QuadInstance::kGlyph});
            }
            pen += g.advance;
        }
        baseline -= lineHeight;
        lineStart = lineEnd + 1;
    }
}

// Adds the quads that lie in the scene, in the order they are blended: shadows, particles, then
// labels. DrawQuads takes the count after this call as the border to the UI's quads.
void GlRenderer::BuildWorldQuads(const RenderFrame& frame, const ViewProjection& camera) {
    // Shadows first: they lie on the ground under the particles and labels.
    for (const ShadowDraw& s : frame.shadows) {
        // Any direction at right angles to the normal will do. A normal along the forward axis
        // gives a product near zero, which cannot be normalised, so the right axis stands in.
        Vec3 along = s.normal.Cross(Vec3::Forward());
        if (along.SqrLength() < 1e-6f) along = Vec3::Right();
        const Vec3 axisX = along.Normalized() * (2.0f * s.radius);
        // At right angles to both the normal and the first axis, so the square lies flat on the
        // slope. Its sides are one shadow diameter long.
        const Vec3 axisY = axisX.Cross(s.normal).Normalized() * (2.0f * s.radius);
        _quads.push_back({s.position - (axisX + axisY) * 0.5f, axisX, axisY, 0, 0, 1, 1,
                          Rgba{kShadowInk.r, kShadowInk.g, kShadowInk.b, s.opacity},
                          QuadInstance::kSoftShadow});
    }
    for (const ParticleDraw& p : frame.particles) {
        // The camera's own axes make the disc face the viewer, and `size` is its full width.
        const Vec3 axisX = camera.right * p.size, axisY = camera.up * p.size;
        _quads.push_back(
            {p.position - (axisX + axisY) * 0.5f, axisX, axisY, 0, 0, 1, 1, p.color, QuadInstance::kDisc});
    }
    // Only keeps the division below valid when there is no font; AppendOutlinedText adds nothing
    // then.
    const float lineHeight = _font.IsLoaded() ? _font.LineHeight() : 1.0f;
    for (const WorldTextDraw& t : frame.worldTexts) {
        // Here the size is the height of a whole line: with a line height of 80 and a size of 0.4,
        // an atlas pixel is 0.005 units.
        const float scale = t.fontSize / lineHeight;
        // The steps come from the model's matrix, so a label turns and scales with it and does not
        // face the camera by itself.
        AppendOutlinedText(t.text, t.model.TransformPoint(Vec3::Zero()),
                           t.model.TransformVector(Vec3::Right()) * scale,
                           t.model.TransformVector(Vec3::Up()) * scale, 0, t.color);
    }
}

// Turns images and texts into quads in the order of `uiOrder`, which is what decides who covers
// whom. An entry whose index is out of range is left out without a message.
void GlRenderer::BuildUiQuads(const RenderFrame& frame) {
    for (const UiDraw& draw : frame.uiOrder) {
        if (draw.kind == UiDraw::Kind::Image && draw.index < frame.uiImages.size()) {
            const UiImageDraw& image = frame.uiImages[draw.index];
            const float mode = SpriteMode(image.sprite);
            _quads.push_back({{image.rect.x, image.rect.y, 0.0f},
                              {image.rect.width, 0.0f, 0.0f},
                              {0.0f, image.rect.height, 0.0f},
                              0,
                              0,
                              1,
                              1,
                              image.color,
                              mode});
        } else if (draw.kind == UiDraw::Kind::Text && draw.index < frame.uiTexts.size()) {
            const UiTextDraw& text = frame.uiTexts[draw.index];
            // UI sizes are per em, unlike the world's line heights: 32 pixels give a scale of 0.5,
            // whatever the font's line height.
            const float scale = text.fontSizePx / static_cast<float>(FontAtlas::kPixelSize);
            // The anchor is the edge or middle that the alignment names. For a rectangle at 100
            // with a width of 200 it is 100, 200 or 300.
            const float x = text.align < 0   ? text.rect.x
                            : text.align > 0 ? text.rect.x + text.rect.width
                                             : text.rect.x + text.rect.width * 0.5f;
            AppendOutlinedText(text.text, {x, text.rect.y + text.rect.height * 0.5f, 0.0f},
                               {scale, 0.0f, 0.0f}, {0.0f, scale, 0.0f}, text.align, text.color);
        }
    }
}

// Gives the number by which the fragment shader picks a shape. Only the first unknown name is
// reported, so a sprite drawn every frame does not flood the log.
float GlRenderer::SpriteMode(const std::string& sprite) {
    if (!UiSpriteShapes::IsKnown(sprite) && !_warnedUnknownSprite) {
        std::fprintf(stderr, "sleighride: no picture for sprite \"%s\"; drawing a rectangle\n",
                     sprite.c_str());
        _warnedUnknownSprite = true;
    }
    return static_cast<float>(UiSpriteShapes::ModeOf(sprite));
}

// The counterpart of PointMeshInstances for quads; _quadVao must be bound, as it stores the
// offsets.
void GlRenderer::PointQuadInstances(size_t first) const {
    constexpr size_t kStride = sizeof(QuadInstance);
    const size_t base = first * kStride;
    glBindBuffer(GL_ARRAY_BUFFER, _quadInstanceBuffer);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, Offset(base + offsetof(QuadInstance, origin)));
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, kStride, Offset(base + offsetof(QuadInstance, axisX)));
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, kStride, Offset(base + offsetof(QuadInstance, axisY)));
    // Reads four floats from u0 on, so the four texture coordinates must stay next to each other
    // in QuadInstance.
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, kStride, Offset(base + offsetof(QuadInstance, u0)));
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, kStride, Offset(base + offsetof(QuadInstance, color)));
    glVertexAttribPointer(6, 1, GL_FLOAT, GL_FALSE, kStride, Offset(base + offsetof(QuadInstance, mode)));
}

void GlRenderer::DrawQuadRange(size_t first, size_t count) {
    if (count == 0) return;
    PointQuadInstances(first);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
    ++_drawCalls;
}

// Selects a quad program and sets all its uniforms, since values set on one program do not carry
// over to the other. `fogAmount` is 1 for quads in the world and 0 for the UI.
void GlRenderer::UseQuadProgram(bool pictures, const RenderFrame& frame, const ViewProjection& camera,
                                const Mat4& toClip, float fogAmount) {
    const QuadUniforms& u = pictures ? _pictureUniforms : _quadUniforms;
    (pictures ? _pictureProgram : _quadProgram).Use();
    glUniform1i(u.atlas, 0);
    SetRgb(u.fogColor, frame.fogColor);
    glUniform2f(u.fogRange, frame.fogStart, frame.fogEnd);
    SetVec3(u.cameraPos, camera.position);
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, &toClip.m[0][0]);
    glUniform1f(u.fogAmount, fogAmount);
}

// Collects all quads of the frame in one vector, world first and UI after, and uploads them once;
// both parts are then drawn as ranges of the same buffer.
void GlRenderer::DrawQuads(const RenderFrame& frame, const ViewProjection& camera, int width, int height) {
    _quads.clear();
    BuildWorldQuads(frame, camera);
    _worldQuadCount = _quads.size();
    BuildUiQuads(frame);
    if (_quads.empty()) return;
    Stream(_quadInstanceBuffer, _quadInstanceCapacity, _quads.data(), _quads.size() * sizeof(QuadInstance));

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _atlasTexture);
    glBindVertexArray(_quadVao);
    // Quads have no back to hide, and a label must not vanish when its winding is reversed.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // World quads (shadows, particles, labels: never a picture) are depth tested against the meshes but
    // do not hide each other.
    glEnable(GL_DEPTH_TEST);
    // Tested but not written, so a particle's transparent corners cannot cut holes into what is
    // drawn after it.
    glDepthMask(GL_FALSE);
    if (_worldQuadCount > 0) {
        UseQuadProgram(false, frame, camera, camera.viewProjection, 1.0f);
        DrawQuadRange(0, _worldQuadCount);
    }

    // The UI lies on top, in painter's order, in pixels from the bottom-left corner.
    glDisable(GL_DEPTH_TEST);
    DrawUiQuads(frame, camera, PixelToClip(width, height));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws the UI in as few calls as painter's order allows, using the picture program only for the
// runs that need it.
void GlRenderer::DrawUiQuads(const RenderFrame& frame, const ViewProjection& camera, const Mat4& toClip) {
    const size_t end = _quads.size();
    // Past this check there is at least one UI quad, which the index arithmetic below relies on.
    if (end == _worldQuadCount) return;
    const auto picture = [&](size_t i) { return QuadInstance::IsPicture(_quads[i].mode); };
    int runs = 1;
    // Counts the changes between neighbours: glyph, glyph, picture, glyph makes 3 runs.
    for (size_t i = _worldQuadCount + 1; i < end; ++i) runs += picture(i) != picture(i - 1);
    if (runs > kMaxUiCalls) {
        // Too many switches, so one call draws everything with the picture program, which knows
        // the plain modes too.
        UseQuadProgram(true, frame, camera, toClip, 0.0f);
        DrawQuadRange(_worldQuadCount, end - _worldQuadCount);
        return;
    }
    for (size_t first = _worldQuadCount; first < end;) {
        size_t last = first + 1;
        while (last < end && picture(last) == picture(first)) ++last;
        UseQuadProgram(picture(first), frame, camera, toClip, 0.0f);
        DrawQuadRange(first, last - first);
        first = last;
    }
}

// Copies the back buffer into `rgb`, three bytes per pixel. Call it after Draw and before Present,
// because the back buffer's contents are undefined after a swap. False, with `rgb` untouched, when
// the window has no pixels.
bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgb, int& width, int& height) {
    SDL_GL_GetDrawableSize(_window, &width, &height);
    if (width <= 0 || height <= 0) return false;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    _readback.resize(rowBytes * static_cast<size_t>(height));
    // Rows are packed without padding: 101 pixels take 303 bytes, where the default alignment
    // would write 304 and run past the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, _readback.data());
    // GL's rows start at the bottom; images start at the top.
    rgb.resize(_readback.size());
    // In an image 3 rows high, row 0 goes to 2, row 1 stays and row 2 goes to 0.
    for (int row = 0; row < height; ++row) {
        std::copy_n(_readback.begin() + static_cast<std::ptrdiff_t>(row * rowBytes), rowBytes,
                    rgb.begin() + static_cast<std::ptrdiff_t>((height - 1 - row) * rowBytes));
    }
    return true;
}

bool GlRenderer::SaveScreenshot(const std::string& path) {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    if (!ReadPixels(rgb, width, height)) {
        std::fprintf(stderr, "sleighride: no screenshot: the window has no pixels\n");
        return false;
    }
    // The writer returns zero on failure; its last argument is the length of a row in bytes.
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
        std::fprintf(stderr, "sleighride: cannot write screenshot \"%s\"\n", path.c_str());
        return false;
    }
    return true;
}

void GlRenderer::Present() { SDL_GL_SwapWindow(_window); }

}  // namespace sleigh
