// GDI backend of the loading-screen drawing: brushes, rectangles and text straight onto the
// window's device context, visible at once without a buffer swap.
#include <windows.h>

#include <cstring>

#include "backend_win32.h"
#include "platform.h"

namespace platform {
namespace {

// The 30-pixel cell font; GDI picks the face that the system gives for "arial".
HFONT createLoadingFont()
{
    return CreateFontA(30, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "arial");
}

}  // namespace

void beginWindowDrawing(int, int) {}

void drawRectangle(int left, int top, int right, int bottom, Color fill)
{
    const HDC dc = windowDeviceContext();
    if (!dc)
        return;
    // The default pen draws the one-pixel black outline.
    const HBRUSH brush = CreateSolidBrush(RGB(fill.r, fill.g, fill.b));
    const HGDIOBJ previous = SelectObject(dc, brush);
    Rectangle(dc, left, top, right, bottom);
    SelectObject(dc, previous);
    DeleteObject(brush);
}

void drawText(int x, int y, const char* text, Color color)
{
    const HDC dc = windowDeviceContext();
    if (!dc)
        return;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(color.r, color.g, color.b));
    const HFONT font = createLoadingFont();
    const HGDIOBJ previous = SelectObject(dc, font);
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
    SelectObject(dc, previous);
    DeleteObject(font);
}

void endWindowDrawing()
{
    GdiFlush();
}

}  // namespace platform
