// GDI backend of the loading-screen drawing. GDI paints into a bitmap of the window's size with
// the font and brushes of the loading screen; the picture then goes onto the window through its
// GL surface with one buffer swap. What GDI draws straight on the device context of a window
// with a double-buffered GL pixel format does not show everywhere: Wine keeps the GL surface
// in an X child window above it and renders it off screen, showing it only on a swap.
#include <windows.h>
// After windows.h: it needs its types.
#include <GL/gl.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/win32/backend_win32.h"

namespace platform {
namespace {

struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousBitmap = nullptr;
    void* pixels = nullptr;  // 32-bit BGRX rows, bottom row first as GL reads them
    int width = 0;
    int height = 0;
};

Canvas canvas;

// The 30-pixel cell font; GDI picks the face that the system gives for "arial".
HFONT createLoadingFont()
{
    return CreateFontA(30, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "arial");
}

void showOnWindow()
{
    GLint savedViewport[4];
    glGetIntegerv(GL_VIEWPORT, savedViewport);
    glViewport(0, 0, canvas.width, canvas.height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDrawBuffer(GL_FRONT_AND_BACK);
    glRasterPos2i(-1, -1);  // the bottom-left corner
    glDrawPixels(canvas.width, canvas.height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, canvas.pixels);
    glDrawBuffer(GL_BACK);
    SwapBuffers(windowDeviceContext());
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
}

}  // namespace

void beginWindowDrawing(int width, int height)
{
    const HDC window = windowDeviceContext();
    if (!window || width <= 0 || height <= 0)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // positive: bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    canvas.dc = CreateCompatibleDC(window);
    canvas.bitmap = CreateDIBSection(window, &info, DIB_RGB_COLORS, &canvas.pixels, nullptr, 0);
    if (!canvas.dc || !canvas.bitmap) {
        endWindowDrawing();
        return;
    }
    canvas.previousBitmap = SelectObject(canvas.dc, canvas.bitmap);
    canvas.width = width;
    canvas.height = height;
}

void drawRectangle(int left, int top, int right, int bottom, Color fill)
{
    if (!canvas.pixels)
        return;
    // The default pen draws the one-pixel black outline.
    const HBRUSH brush = CreateSolidBrush(RGB(fill.r, fill.g, fill.b));
    const HGDIOBJ previous = SelectObject(canvas.dc, brush);
    Rectangle(canvas.dc, left, top, right, bottom);
    SelectObject(canvas.dc, previous);
    DeleteObject(brush);
}

void drawText(int x, int y, const char* text, Color color)
{
    if (!canvas.pixels)
        return;
    SetBkMode(canvas.dc, TRANSPARENT);
    SetTextColor(canvas.dc, RGB(color.r, color.g, color.b));
    const HFONT font = createLoadingFont();
    const HGDIOBJ previous = SelectObject(canvas.dc, font);
    TextOutA(canvas.dc, x, y, text, static_cast<int>(std::strlen(text)));
    SelectObject(canvas.dc, previous);
    DeleteObject(font);
}

void endWindowDrawing()
{
    if (canvas.pixels) {
        GdiFlush();
        showOnWindow();
    }
    if (canvas.previousBitmap)
        SelectObject(canvas.dc, canvas.previousBitmap);
    if (canvas.bitmap)
        DeleteObject(canvas.bitmap);
    if (canvas.dc)
        DeleteDC(canvas.dc);
    canvas = Canvas{};
}

}  // namespace platform
