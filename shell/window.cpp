#include "window.h"

#include <GL/gl.h>

#include "settings.h"

DemoWindow demoWindow;

WindowPlacement centredPlacement(int screenWidth, int screenHeight, platform::Rect outer)
{
    // Arithmetic shifts: negative positions round down.
    return {(screenWidth + outer.left - outer.right) >> 1, (screenHeight + outer.top - outer.bottom) >> 1,
            outer.right - outer.left, outer.bottom - outer.top};
}

int createDemoWindow(DemoWindow& window, const DemoSettings& settings)
{
    platform::setWindowProc(demoWindowProc);
    if (!platform::openWindowSystem(window.className))
        return 0;
    const bool fullscreen = window.fullscreen != 0;
    if (fullscreen) {
        if (!platform::enterFullscreenMode(settings.width, settings.height))
            return 0;
        while (platform::showCursor(false) >= 0) {}
    }
    platform::Rect outer = platform::adjustWindowRect({0, 0, settings.width, settings.height}, fullscreen);
    int screenWidth = 0;
    int screenHeight = 0;
    platform::screenSize(screenWidth, screenHeight);
    WindowPlacement place = centredPlacement(screenWidth, screenHeight, outer);
    if (!platform::createWindow("Orbidane", place.x, place.y, place.outerWidth, place.outerHeight, fullscreen))
        return 0;
    if (!platform::createGLContext())
        return 0;
    return platform::makeGLContextCurrent() ? 1 : 0;
}

void destroyDemoWindow(DemoWindow& window)
{
    if (platform::hasGLContext())
        platform::deleteGLContext();
    if (platform::hasWindow())
        platform::destroyWindow();
    platform::closeWindowSystem(window.className);
    if (window.fullscreen) {
        platform::leaveFullscreenMode();
        while (platform::showCursor(true) < 0) {}
    }
}

void demoWindowProc(const platform::Message& message)
{
    switch (message.type) {
    case platform::MessageType::Close:
        platform::postQuitMessage();
        break;
    case platform::MessageType::KeyDown:
    case platform::MessageType::Char:
        if (message.code == platform::key::Escape)
            platform::postQuitMessage();
        break;
    case platform::MessageType::Size: {
        glViewport(0, 0, message.width & 0xffff, message.height & 0xffff);
        int width = 0;
        int height = 0;
        if (platform::clientSize(width, height)) {
            demoSettings.width = width;
            demoSettings.height = height;
        }
        break;
    }
    default:
        break;
    }
}

void followClientSize()
{
    platform::Message size;
    size.type = platform::MessageType::Size;
    if (platform::clientSize(size.width, size.height))
        demoWindowProc(size);
}
