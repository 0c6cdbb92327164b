/*
 * Renders a fixed range of characters with FreeType and packs them into one texture with a byte
 * per pixel. Load works in two passes, because the texture's height, and with it the vertical
 * coordinates, is known only after every glyph has been placed. GlyphFor and LineWidth then read
 * the glyph table that Load filled.
 */
#include "backends/gl/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>

namespace sleigh {
namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kPadding = 2;  // keeps linear filtering from bleeding between glyphs

struct FreeTypeDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryPtr = std::unique_ptr<FT_LibraryRec_, FreeTypeDeleter>;
using FacePtr = std::unique_ptr<FT_FaceRec_, FreeTypeDeleter>;

struct Placement {
    int x = 0, y = 0;
};

}  // namespace

bool FontAtlas::Load(const std::string& path, std::string& error) {
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        error = "FreeType could not start";
        return false;
    }
    LibraryPtr library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), path.c_str(), 0, &rawFace) != 0) {
        error = "cannot open font \"" + path + "\"";
        return false;
    }
    // Declared after the library, so it is destroyed first; a face must be released while its
    // library still exists.
    FacePtr face(rawFace);
    // A width of 0 tells FreeType to use the same value as the height.
    FT_Set_Pixel_Sizes(face.get(), 0, kPixelSize);

    // First pass: render each glyph to learn its size and place it on a shelf of the atlas.
    std::array<std::vector<uint8_t>, kGlyphCount> bitmaps;
    std::array<Placement, kGlyphCount> placements{};
    int penX = kPadding, penY = kPadding, shelfHeight = 0;
    for (int i = 0; i < kGlyphCount; ++i) {
        if (FT_Load_Char(face.get(), static_cast<FT_ULong>(kFirstChar + i), FT_LOAD_RENDER) != 0) {
            error = "font \"" + path + "\" cannot render '" +
                    std::string(1, static_cast<char>(kFirstChar + i)) + "'";
            return false;
        }
        const FT_GlyphSlot slot = face->glyph;
        const int w = static_cast<int>(slot->bitmap.width), h = static_cast<int>(slot->bitmap.rows);
        // Starts a new shelf when the glyph and its padding would cross the right edge. At penX
        // 1000 a glyph 30 wide needs 1032 of 1024, so it moves to x 2, below the tallest glyph of
        // the shelf just filled.
        if (penX + w + kPadding > kAtlasWidth) {
            penX = kPadding;
            penY += shelfHeight + kPadding;
            shelfHeight = 0;
        }
        placements[i] = {penX, penY};
        bitmaps[i].resize(static_cast<size_t>(w * h));
        for (int row = 0; row < h; ++row) {
            // FreeType reuses the slot for the next character, so the pixels are copied out now.
            // Going row by row drops the filler bytes when pitch is larger than the width.
            std::copy_n(slot->bitmap.buffer + row * slot->bitmap.pitch, w, bitmaps[i].begin() + row * w);
        }
        // The four texture coordinates stay 0 until the second pass. The advance is in 1/64 pixel,
        // so 640 means 10 pixels.
        _glyphs[i] = {0,
                      0,
                      0,
                      0,
                      static_cast<float>(slot->bitmap_left),
                      static_cast<float>(slot->bitmap_top),
                      static_cast<float>(w),
                      static_cast<float>(h),
                      static_cast<float>(slot->advance.x) / 64.0f};
        penX += w + kPadding;
        shelfHeight = std::max(shelfHeight, h);
    }
    _width = kAtlasWidth;
    // Doubles up to the first power of two that fits: 132 rows needed give a height of 256.
    _height = 1;
    while (_height < penY + shelfHeight + kPadding) _height *= 2;

    // Second pass: copy the bitmaps in and work out texture coordinates.
    _pixels.assign(static_cast<size_t>(_width * _height), 0);
    for (int i = 0; i < kGlyphCount; ++i) {
        Glyph& g = _glyphs[i];
        const int w = static_cast<int>(g.width), h = static_cast<int>(g.height);
        for (int row = 0; row < h; ++row) {
            std::copy_n(bitmaps[i].begin() + row * w, w,
                        _pixels.begin() + (placements[i].y + row) * _width + placements[i].x);
        }
        g.u0 = static_cast<float>(placements[i].x) / static_cast<float>(_width);
        g.v0 = static_cast<float>(placements[i].y) / static_cast<float>(_height);
        g.u1 = static_cast<float>(placements[i].x + w) / static_cast<float>(_width);
        g.v1 = static_cast<float>(placements[i].y + h) / static_cast<float>(_height);
    }
    _ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    _descender = static_cast<float>(face->size->metrics.descender) / 64.0f;
    _lineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
    return true;
}

const FontAtlas::Glyph& FontAtlas::GlyphFor(char c) const {
    // Characters outside the range are swapped for kMissingChar before the subtraction, which
    // keeps the index inside the table.
    const char shown = c >= kFirstChar && c <= kLastChar ? c : kMissingChar;
    return _glyphs[static_cast<size_t>(shown - kFirstChar)];
}

// Measures up to the first line break only. Continuation bytes add nothing, so a multi-byte
// character counts once, through its first byte.
float FontAtlas::LineWidth(std::string_view text) const {
    float width = 0.0f;
    for (char c : text) {
        if (c == '\n') break;
        if (IsContinuationByte(c)) continue;
        width += GlyphFor(c).advance;
    }
    return width;
}

}  // namespace sleigh
