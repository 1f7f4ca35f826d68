// Loading-screen drawing for the Linux backend: OpenGL 1.1 rectangles and pixels straight into
// the window (front and back buffer, so it shows without a swap), with text rasterised by
// FreeType from the font fontconfig picks for "arial".
#include <GL/gl.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/cell_font.h"

namespace {

// Draws boxes and text in window pixels between a begin call and an end call. beginWindowDrawing
// saves the viewport and both matrices and sets up top-left pixel coordinates, and
// endWindowDrawing puts them back, so the two must be paired. Text goes through a font opened
// once, is rasterised into an alpha mask one cell high, and is then coloured and blended into the
// window. drawText relies on the height that beginWindowDrawing stored.
constexpr int CellHeight = 30;

// A null face means no font could be opened; rasterise then returns an empty Coverage and no text
// appears.
struct CellFont {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int ascent = 0;
};

std::string matchFontFile(const char* family)
{
    std::string path;
    if (!FcInit())
        return path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    // Both substitutions must come before FcFontMatch, which expects a pattern completed by them.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* file = nullptr;
    // The string belongs to the match pattern, so it is copied before that pattern is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        path = reinterpret_cast<const char*>(file);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return path;
}

// The font is sized by its cell (ascent + descent = 30 pixels), as a Windows font height is.
CellFont openCellFont()
{
    CellFont font;
    const std::string path = matchFontFile("arial");
    if (path.empty() || FT_Init_FreeType(&font.library) != 0 ||
        FT_New_Face(font.library, path.c_str(), 0, &font.face) != 0) {
        std::fprintf(stderr, "Loading screen: no font found for \"arial\"; text is not drawn\n");
        font.face = nullptr;
        return font;
    }
    // FreeType's descender is normally negative, so subtracting it adds the depth below the
    // baseline.
    double ascentUnits = font.face->ascender;
    double cellUnits = font.face->ascender - font.face->descender;
    // Where the font has an OS/2 table, its Windows metrics replace these; usWinDescent counts
    // downwards as a positive number, hence the sum.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(font.face, FT_SFNT_OS2))) {
        ascentUnits = os2->usWinAscent;
        cellUnits = os2->usWinAscent + os2->usWinDescent;
    }
    const CellMetrics metrics = cellMetrics(CellHeight, font.face->units_per_EM, ascentUnits, cellUnits);
    FT_Set_Pixel_Sizes(font.face, 0, static_cast<FT_UInt>(metrics.pixelsPerEm));
    font.ascent = metrics.ascent;
    return font;
}

const CellFont& cellFont()
{
    // The static runs openCellFont once, so a failure is also kept and reported a single time.
    static const CellFont font = openCellFont();
    return font;
}

}  // namespace

// Scales the em so that the whole cell, not the em, fills cellHeight. With 2048 units per em,
// ascent 1854 and cell 2288, a height of 30 gives 26.85, rounded to 27 pixels per em, and an
// ascent of 24.44, raised to 25.
CellMetrics cellMetrics(int cellHeight, double unitsPerEm, double ascentUnits, double cellUnits)
{
    // Unusable metrics would divide by zero or give a meaningless size; fixed ratios turn 30 into
    // 27 and 25 instead.
    if (unitsPerEm <= 0 || ascentUnits <= 0 || cellUnits <= 0)
        return {cellHeight * 9 / 10, cellHeight * 5 / 6};
    const int pixelsPerEm = static_cast<int>(std::lround(cellHeight * unitsPerEm / cellUnits));
    return {pixelsPerEm, static_cast<int>(std::ceil(ascentUnits * pixelsPerEm / unitsPerEm))};
}

namespace {

struct Coverage {
    int width = 0;
    std::vector<unsigned char> alpha;  // CellHeight rows, top row first
};

// Glyphs on whole-pixel advances without kerning, as text output on a window does it.
Coverage rasterise(const char* text)
{
    Coverage out;
    const CellFont& font = cellFont();
    if (!font.face)
        return out;
    // The first pass only adds up advances, because the mask's width must be known before glyphs
    // are placed in it. Both passes must round and skip failed characters alike.
    int width = 0;
    for (const char* c = text; *c; ++c)
        if (FT_Load_Char(font.face, static_cast<unsigned char>(*c), FT_LOAD_DEFAULT) == 0)
            width += static_cast<int>((font.face->glyph->advance.x + 32) >> 6);
    out.width = width;
    out.alpha.assign(static_cast<size_t>(width) * CellHeight, 0);
    int pen = 0;
    for (const char* c = text; *c; ++c) {
        if (FT_Load_Char(font.face, static_cast<unsigned char>(*c), FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot glyph = font.face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            // bitmap_top counts upwards from the baseline: with ascent 25 and bitmap_top 19, the
            // glyph starts at row 6. Rows outside the cell are clipped.
            const int y = font.ascent - glyph->bitmap_top + static_cast<int>(row);
            if (y < 0 || y >= CellHeight)
                continue;
            for (unsigned col = 0; col < bitmap.width; ++col) {
                // bitmap_left can be negative, so a glyph may reach left of the pen, even before
                // column 0.
                const int x = pen + glyph->bitmap_left + static_cast<int>(col);
                if (x < 0 || x >= width)
                    continue;
                unsigned char& dst = out.alpha[static_cast<size_t>(y) * width + x];
                // Neighbouring glyph boxes can overlap; the maximum keeps the earlier glyph's
                // pixels.
                dst = std::max(dst, bitmap.buffer[row * bitmap.pitch + col]);
            }
        }
        // Advances are in 1/64 pixel, and adding 32 rounds to the nearest: 672 (10.5 pixels)
        // becomes 11.
        pen += static_cast<int>((glyph->advance.x + 32) >> 6);
    }
    return out;
}

// There is room for one saved viewport, so begin and end pairs cannot nest.
GLint savedViewport[4];
int drawingHeight = 0;

}  // namespace

namespace platform {

void beginWindowDrawing(int width, int height)
{
    drawingHeight = height;
    glGetIntegerv(GL_VIEWPORT, savedViewport);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);  // pixel coordinates, origin top left
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDrawBuffer(GL_FRONT_AND_BACK);
}

void drawRectangle(int left, int top, int right, int bottom, Color fill)
{
    if (right <= left || bottom <= top)
        return;
    glColor3ub(0, 0, 0);  // the one-pixel outline
    glRecti(left, top, right, bottom);
    // A box two pixels or less in either direction is all outline; a 10 x 10 box keeps an 8 x 8
    // interior.
    if (right - left > 2 && bottom - top > 2) {
        glColor3ub(fill.r, fill.g, fill.b);
        glRecti(left + 1, top + 1, right - 1, bottom - 1);
    }
}

void drawText(int x, int y, const char* text, Color color)
{
    // Every loading step writes the same line: rasterise it once.
    static std::string cachedText;
    static Coverage coverage;
    // Colour is not part of the key, since the mask holds only alpha. An empty mask is rasterised
    // again on each call.
    if (cachedText != text || coverage.alpha.empty()) {
        coverage = rasterise(text);
        cachedText = text;
    }
    if (coverage.width == 0)
        return;
    std::vector<unsigned char> rgba(coverage.alpha.size() * 4);
    for (size_t i = 0; i < coverage.alpha.size(); ++i) {
        rgba[4 * i + 0] = color.r;
        rgba[4 * i + 1] = color.g;
        rgba[4 * i + 2] = color.b;
        rgba[4 * i + 3] = coverage.alpha[i];
    }
    // Start from the window's bottom-left corner, which is always a valid raster position, and
    // move to the text's top-left corner, so text that starts outside the window still draws.
    glRasterPos2i(0, drawingHeight);
    // An empty bitmap draws nothing but moves the raster position, with y upwards: at height 480,
    // y = 100 moves it up 380.
    glBitmap(0, 0, 0, 0, static_cast<GLfloat>(x), static_cast<GLfloat>(drawingHeight - y), nullptr);
    // Pixel rows normally go upwards, while the mask starts with its top row; the negative zoom
    // draws them downwards.
    glPixelZoom(1.0f, -1.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawPixels(coverage.width, CellHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glDisable(GL_BLEND);
    glPixelZoom(1.0f, 1.0f);
}

void endWindowDrawing()
{
    // Without a swap, the flush is what sends the front-buffer drawing on its way.
    glFlush();
    glDrawBuffer(GL_BACK);
    // Each pop acts on the current mode's stack, so the mode is selected first.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
}

}  // namespace platform
