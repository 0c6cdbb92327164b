#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sleigh {

/// Printable ASCII rasterised once with FreeType into a single-channel atlas at kPixelSize; text of any
/// size is drawn by scaling these glyphs. Metrics are in atlas pixels (kPixelSize per em), y up.
class FontAtlas {
public:
    static constexpr int kPixelSize = 64;
    static constexpr char kFirstChar = 32;
    static constexpr char kLastChar = 126;
    static constexpr char kMissingChar = '?';

    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< atlas texture coordinates; v0 is the glyph's top row
        float left = 0;                        ///< pixels from the pen to the bitmap's left edge
        float top = 0;                         ///< pixels from the baseline up to the bitmap's top edge
        float width = 0;                       ///< bitmap size in pixels
        float height = 0;
        float advance = 0;  ///< pixels the pen moves on
    };

    /// Rasterises the font at `path`. False with `error` set when FreeType cannot open or render it.
    [[nodiscard]] bool Load(const std::string& path, std::string& error);
    bool IsLoaded() const { return !_pixels.empty(); }

    /// The glyph for `c`; characters outside printable ASCII use '?'.
    const Glyph& GlyphFor(char c) const;
    /// True for the trailing bytes of a UTF-8 sequence: a character beyond ASCII shows one '?'.
    static bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }
    /// Width of one line of `text` in atlas pixels (stops at a line break).
    float LineWidth(std::string_view text) const;
    float Ascender() const { return _ascender; }    ///< pixels above the baseline
    float Descender() const { return _descender; }  ///< pixels below the baseline (negative)
    float LineHeight() const { return _lineHeight; }

    int Width() const { return _width; }
    int Height() const { return _height; }
    /// One byte of coverage per pixel, row 0 at the top.
    const std::vector<uint8_t>& Pixels() const { return _pixels; }

private:
    static constexpr int kGlyphCount = kLastChar - kFirstChar + 1;

    std::array<Glyph, kGlyphCount> _glyphs{};
    std::vector<uint8_t> _pixels;
    int _width = 0;
    int _height = 0;
    float _ascender = 0;
    float _descender = 0;
    float _lineHeight = 0;
};

}  // namespace sleigh
