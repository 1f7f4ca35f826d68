/*
 * Sets text runs with cairo and returns either a coverage mask or a width. Both public functions
 * take the text lock, create a surface and context, and call selectFont before layout, because
 * layout measures with the font the context currently holds. Faces come from a cache that lasts as
 * long as the process. Errors are thrown as exceptions, so each function frees its cairo objects
 * in a catch block before passing them on.
 */
#include "tools/assetgen/text.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>

namespace assetgen {

const Font kTitleFont = {"Comfortaa", "Light", "fonts-comfortaa"};
const Font kTitleFontBold = {"Comfortaa", "Bold", "fonts-comfortaa"};
const Font kEventFont = {"League Spartan", "Bold", "fonts-league-spartan"};
const Font kBodyFont = {"Lato", "Light", "fonts-lato"};
const Font kBodyFontBold = {"Lato", "Bold", "fonts-lato"};

namespace {

// Pictures render on worker threads; font matching, the face cache and
// cairo's glyph caches are shared, so all text work is serialised.
std::mutex& textMutex()
{
    static std::mutex m;
    return m;
}

// A pattern may list several values for one property, such as family names in different languages,
// so each index is tried until fontconfig reports no further match. The comparison is exact,
// including case.
bool patternHas(FcPattern* pattern, const char* object, const char* wanted)
{
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i)
        if (std::strcmp(reinterpret_cast<const char*>(value), wanted) == 0)
            return true;
    return false;
}

// Finds the exact family and style or fails: fontconfig would otherwise
// substitute another font silently and the pictures would change.
cairo_font_face_t* fontFace(const Font& font)
{
    // Faces in the map are never released, and callers borrow the pointer without owning it. The
    // map has no lock of its own, so textMutex must be held.
    static std::map<std::string, cairo_font_face_t*> cache;
    const std::string key = std::string(font.family) + ":" + font.style;
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;

    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.family));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(font.style));
    // FcFontMatch expects both substitutions to have been applied to the pattern first.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    // FcFontMatch returns the closest font it has, so a result alone does not prove that the
    // wanted one is there.
    if (!match || !patternHas(match, FC_FAMILY, font.family) || !patternHas(match, FC_STYLE, font.style)) {
        if (match)
            FcPatternDestroy(match);
        throw std::runtime_error(std::string("font '") + font.family + " " + font.style +
                                 "' is not installed (Debian package " + font.package + ")");
    }
    // Unhinted outlines with grey antialiasing: smooth at fractional positions
    // and independent of any desktop font settings.
    FcPatternDel(match, FC_HINTING);
    // Adding appends to the values already present, so the old one has to be deleted first for
    // this one to count.
    FcPatternAddBool(match, FC_HINTING, FcFalse);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    // Only a successful lookup is cached; a missing font is searched for again and throws each
    // time.
    cache.emplace(key, face);
    return face;
}

void selectFont(cairo_t* cr, const TextRun& run)
{
    cairo_set_font_face(cr, fontFace(run.font));
    cairo_set_font_size(cr, run.size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // Metric hinting would round advances to whole pixels and so shift the glyphs and change the
    // measured width.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// Glyphs of the run laid out from x = 0 on the baseline, tracking applied.
std::vector<cairo_glyph_t> layout(cairo_t* cr, const TextRun& run, double& width)
{
    // This scaled font belongs to the context and must not be destroyed here. It reflects the
    // face, size and options set by selectFont.
    cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(scaled, 0, 0, run.text.c_str(), static_cast<int>(run.text.size()), &glyphs,
                                         &count, nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot lay out text '" + run.text + "'");
    std::vector<cairo_glyph_t> out(glyphs, glyphs + count);
    cairo_glyph_free(glyphs);
    double x = 0;
    for (cairo_glyph_t& g : out) {
        cairo_text_extents_t ext;
        cairo_glyph_t single = g;
        single.x = single.y = 0;
        cairo_scaled_font_glyph_extents(scaled, &single, 1, &ext);
        g.x = x;
        g.y = 0;
        x += ext.x_advance + run.tracking;
    }
    // The loop adds tracking after the last glyph too, so it is taken off again: three advances of
    // 10 with tracking 2 reach 36 and give a width of 34.
    width = out.empty() ? 0 : x - run.tracking;
    return out;
}

}  // namespace

std::vector<float> renderTextMask(int width, int height, const std::vector<TextRun>& runs)
{
    std::lock_guard<std::mutex> lock(textMutex());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* cr = cairo_create(surface);
    try {
        for (const TextRun& run : runs) {
            selectFont(cr, run);
            double runWidth = 0;
            std::vector<cairo_glyph_t> glyphs = layout(cr, run, runWidth);
            // The anchor is the left edge, middle or right edge of the run: x = 400 with a width
            // of 34 starts at 400, 383 or 366.
            const double left = run.align == Align::Left     ? run.x
                                : run.align == Align::Centre ? run.x - runWidth / 2
                                                             : run.x - runWidth;
            for (cairo_glyph_t& g : glyphs) {
                g.x += left;
                g.y = run.baseline;
            }
            if (run.stroke > 0) {
                // The stroke is centred on the outline, so half its width lies outside the glyph.
                // cairo_stroke clears the path, so the next run starts with an empty one.
                cairo_glyph_path(cr, glyphs.data(), static_cast<int>(glyphs.size()));
                cairo_set_line_width(cr, run.stroke);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke(cr);
            } else {
                cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
            }
        }
    } catch (...) {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        throw;
    }
    // Pending drawing must reach the memory before the pixels are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Cairo pads rows, so the stride can exceed the width: 10 pixels of A8 take 12 bytes.
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<float> mask(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mask[static_cast<size_t>(y) * width + x] = data[y * stride + x] / 255.0f;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return mask;
}

double textWidth(const TextRun& run)
{
    std::lock_guard<std::mutex> lock(textMutex());
    // Nothing is drawn, so one pixel is enough; the context is needed only to obtain the scaled
    // font.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    double width = 0;
    try {
        selectFont(cr, run);
        layout(cr, run, width);
    } catch (...) {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        throw;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return width;
}

}  // namespace assetgen
