// Text set in real fonts (found through fontconfig, drawn by cairo) as
// coverage masks that the picture renderers colour and light themselves.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct Font {
    const char* family;   // fontconfig family name
    const char* style;    // fontconfig style name
    const char* package;  // Debian package that ships it, for the error message
};

// The three families of the demo's type: a round geometric face for the
// title and the greetings, a heavy geometric face for the event logo, and a
// plain humanist face for running text.
extern const Font kTitleFont;
extern const Font kTitleFontBold;
extern const Font kEventFont;
extern const Font kBodyFont;
extern const Font kBodyFontBold;

enum class Align { Left, Centre, Right };

struct TextRun {
    Font font;
    double size = 32;     // em size in pixels
    double tracking = 0;  // extra advance after every glyph, in pixels
    double x = 0;         // anchor, pixels from the left
    double baseline = 0;  // pixels from the top
    Align align = Align::Left;
    std::string text;   // UTF-8
    double stroke = 0;  // 0 fills the glyphs, otherwise outline width in pixels
};

// Coverage in [0, 1] of all runs drawn together into a width × height canvas,
// one float per pixel, rows top to bottom. Throws std::runtime_error naming
// the font and its package when a font is not installed.
std::vector<float> renderTextMask(int width, int height, const std::vector<TextRun>& runs);

// Advance width of a run's text in pixels, tracking included (after every
// glyph but the last).
double textWidth(const TextRun& run);

}  // namespace assetgen
