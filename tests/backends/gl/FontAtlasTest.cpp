/*
 * Loads a real font into a FontAtlas and checks its metrics, its pixels and its handling of
 * characters outside printable ASCII. Load must succeed before glyphs are asked for, and a failed
 * Load reports the path and leaves the atlas unloaded. The tests are compiled only in builds with
 * window support.
 */
#ifdef SLEIGH_HAS_WINDOW
#include <gtest/gtest.h>

#include "backends/gl/FontAtlas.h"

namespace sleigh {
namespace {

TEST(FontAtlasTest, RasterisesPrintableAsciiIntoTheAtlas) {
    FontAtlas font;
    std::string error;
    ASSERT_TRUE(font.Load(SLEIGH_FONT, error)) << error;
    EXPECT_GT(font.Ascender(), 0.0f);
    EXPECT_LT(font.Descender(), 0.0f);
    EXPECT_GT(font.LineHeight(), font.Ascender());

    const FontAtlas::Glyph& x = font.GlyphFor('x');
    EXPECT_GT(x.width, 10.0f);
    EXPECT_LT(x.height, static_cast<float>(FontAtlas::kPixelSize));
    EXPECT_LT(x.u0, x.u1);
    EXPECT_LT(x.v0, x.v1);
    // The glyph's rectangle in the atlas holds ink.
    int ink = 0;
    // The u and v values are fractions of the atlas, so multiplying by its size gives pixel
    // columns and rows. Pixels() holds one byte per pixel, row after row.
    for (int row = static_cast<int>(x.v0 * font.Height()); row < static_cast<int>(x.v1 * font.Height());
         ++row) {
        for (int col = static_cast<int>(x.u0 * font.Width()); col < static_cast<int>(x.u1 * font.Width());
             ++col) {
            ink += font.Pixels()[static_cast<size_t>(row * font.Width() + col)] > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 50);
    // A space has no ink but must still move the pen.
    EXPECT_EQ(font.GlyphFor(' ').width, 0.0f);
    EXPECT_GT(font.GlyphFor(' ').advance, 0.0f);
}

TEST(FontAtlasTest, MeasuresOneLineAndShowsOtherCharactersAsQuestionMarks) {
    FontAtlas font;
    std::string error;
    ASSERT_TRUE(font.Load(SLEIGH_FONT, error)) << error;
    const float question = font.GlyphFor('?').advance;
    EXPECT_FLOAT_EQ(font.LineWidth("x2"), font.GlyphFor('x').advance + font.GlyphFor('2').advance);
    // Measuring stops at the line break.
    EXPECT_FLOAT_EQ(font.LineWidth("x2\nlonger line"), font.LineWidth("x2"));
    EXPECT_FLOAT_EQ(font.LineWidth("\xC3\xA9"), question);  // "é" is one character, not two bytes
    // Comparing addresses shows that the fallback is the question mark's own glyph, not a copy.
    EXPECT_EQ(&font.GlyphFor('\t'), &font.GlyphFor('?'));
}

TEST(FontAtlasTest, MissingFileIsAClearError) {
    FontAtlas font;
    std::string error;
    EXPECT_FALSE(font.Load("/nonexistent/font.ttf", error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    EXPECT_FALSE(font.IsLoaded());
}

}  // namespace
}  // namespace sleigh
#endif
