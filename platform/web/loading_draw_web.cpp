// The web backend's loading screen: drawn on a 2D canvas laid over the presentation's canvas
// (WebGL has none of the fixed-function drawing the desktop uses), hidden by the first frame.
#include "platform/platform.h"
#include "platform/web/page_calls.h"

namespace platform {

void beginWindowDrawing(int width, int height)
{
    pageBeginLoadingScreen(width, height);
}

void drawRectangle(int left, int top, int right, int bottom, Color fill)
{
    if (right <= left || bottom <= top)
        return;
    pageFillRectangle(left, top, right, bottom, 0, 0, 0);  // the one-pixel outline
    if (right - left > 2 && bottom - top > 2)
        pageFillRectangle(left + 1, top + 1, right - 1, bottom - 1, fill.r, fill.g, fill.b);
}

void drawText(int x, int y, const char* text, Color color)
{
    pageDrawText(x, y, text, color.r, color.g, color.b);
}

void endWindowDrawing()
{
    // The page shows the canvas as soon as the program hands control back.
}

}  // namespace platform
