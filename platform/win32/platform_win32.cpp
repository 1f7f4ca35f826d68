// Win32 backend of the platform layer: window class and window, display mode, cursor, WGL
// context, the message queue turned into the demo's events, timer and frame loop.
#include <windows.h>
// After windows.h: it needs its types.
#include <mmsystem.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>

#include "platform/platform.h"
#include "platform/win32/backend_win32.h"
#include "platform/window_placement.h"

namespace platform {
namespace {

struct Win32State {
    HINSTANCE instance = nullptr;
    bool classRegistered = false;
    HWND window = nullptr;
    HDC deviceContext = nullptr;
    HGLRC glContext = nullptr;
    // The context made before the window, on a hidden window of a class of its own, until the
    // window's context shares its objects.
    bool loaderClassRegistered = false;
    HWND loaderWindow = nullptr;
    HDC loaderDeviceContext = nullptr;
    HGLRC loaderContext = nullptr;
    bool loaderObjectsShared = false;
    // Windows sends the screen-saver and monitor-power commands only to the active window, so
    // refusing them by default keeps both away while the window has the focus.
    bool screenSaverAllowed = false;
    bool quitDelivered = false;  // a quit request shows as one Quit event
    // What the window procedure made of the messages dispatched so far, oldest first.
    std::deque<Event> events;
};

Win32State state;
// Set from the main thread, cleared by whichever thread restores the mode first.
std::atomic<bool> displayModeChanged{false};

constexpr const char* WindowClass = "Kelvrast";
constexpr const char* LoaderWindowClass = "KelvrastLoader";

constexpr DWORD FullscreenStyle = WS_POPUP | WS_VISIBLE;
constexpr DWORD FullscreenExStyle = WS_EX_APPWINDOW;
constexpr DWORD WindowedStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

const PIXELFORMATDESCRIPTOR pixelFormat = {
    sizeof(PIXELFORMATDESCRIPTOR),
    1,
    PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
    PFD_TYPE_RGBA,
    32,  // colour bits
    0,
    0,
    0,
    0,
    0,
    0,  // no channel sizes or shifts
    8,  // alpha bits
    0,  // alpha shift
    0,
    0,
    0,
    0,
    0,   // no accumulation buffer
    32,  // depth bits
    0,   // no stencil
    0,   // no auxiliary buffers
    PFD_MAIN_PLANE,
    0,
    0,
    0,
    0,
};

void queueKey(Key key)
{
    Event event;
    event.type = Event::Type::KeyDown;
    event.key = key;
    state.events.push_back(event);
}

void queueFocus(bool focused)
{
    Event event;
    event.type = Event::Type::Focus;
    event.focused = focused;
    state.events.push_back(event);
}

void queueResized(LPARAM clientSize)
{
    Event event;
    event.type = Event::Type::Resized;
    event.width = LOWORD(clientSize);
    event.height = HIWORD(clientSize);
    state.events.push_back(event);
}

// The keys the demo answers to besides Escape.
bool keyOf(WPARAM virtualKey, Key& key)
{
    switch (virtualKey) {
    case VK_SPACE:
        key = Key::Space;
        return true;
    case VK_LEFT:
        key = Key::Left;
        return true;
    case VK_RIGHT:
        key = Key::Right;
        return true;
    case VK_HOME:
        key = Key::Home;
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK demoWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        // Messages arrive before CreateWindowExA returns (a size message among them): the window
        // is known from here on.
        state.window = window;
        break;
    case WM_SYSCOMMAND:
        if (!state.screenSaverAllowed && ((wParam & 0xfff0) == SC_SCREENSAVE || (wParam & 0xfff0) == SC_MONITORPOWER))
            return 0;
        break;
    case WM_CLOSE:
    case WM_DESTROY:
        state.events.push_back(Event{});
        return 0;
    case WM_KEYDOWN: {
        if (wParam == VK_ESCAPE) {
            queueKey(Key::Escape);
            return 0;
        }
        Key key;
        if (keyOf(wParam, key))
            queueKey(key);
        break;
    }
    case WM_CHAR:
        // A character 27 that no Escape key-down made (see pollEvent), such as Ctrl+[.
        if (wParam == 27) {
            queueKey(Key::Escape);
            return 0;
        }
        break;
    case WM_SIZE:
        queueResized(lParam);
        break;
    case WM_ENDSESSION:
        // The session ends (logoff, shutdown) and with it the process, once this returns.
        if (wParam) {
            restoreDisplayMode();
            silenceAudioOutput();
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        queueFocus(message == WM_SETFOCUS);
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool registerWindowClass()
{
    WNDCLASSA windowClass{};
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = demoWindowProcedure;
    windowClass.hInstance = state.instance;
    // No background brush: GL paints the whole client area, and an erase with a brush would
    // wipe the last picture whenever another window passes over it (as Wine does for the
    // loading screen under the error box).
    windowClass.lpszClassName = WindowClass;
    state.classRegistered = RegisterClassA(&windowClass) != 0;
    return state.classRegistered;
}

// Exactly the requested size at 32 bits per pixel, for this process only (not stored).
LONG enterDisplayMode(int width, int height)
{
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmBitsPerPel = 32;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    const LONG result = ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
    displayModeChanged.store(result == DISP_CHANGE_SUCCESSFUL);
    return result;
}

bool createWindow(const WindowRequest& request)
{
    const DWORD style = request.fullscreen ? FullscreenStyle : WindowedStyle;
    RECT outer{0, 0, request.width, request.height};
    AdjustWindowRect(&outer, style, FALSE);
    // The screen size after a mode change.
    const Placement place = centredPlacement(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                             {outer.left, outer.top, outer.right, outer.bottom});
    return CreateWindowExA(request.fullscreen ? FullscreenExStyle : 0, WindowClass, request.title, style, place.x,
                           place.y, place.outerWidth, place.outerHeight, nullptr, nullptr, state.instance,
                           nullptr) != nullptr;
}

// The same pixel format for the window and the loader: contexts share objects only then.
bool setPixelFormat(HDC deviceContext)
{
    const int format = ChoosePixelFormat(deviceContext, &pixelFormat);
    if (format == 0 || !SetPixelFormat(deviceContext, format, &pixelFormat)) {
        std::fprintf(stderr, "No OpenGL pixel format with RGBA 8-8-8-8, depth and double buffer (error %lu)\n",
                     GetLastError());
        return false;
    }
    return true;
}

// Releases what a GL window has of these, in reverse order of making, for the demo window and the
// loader's alike; safe on a part made.
void releaseGLWindow(HGLRC& context, HDC& deviceContext, HWND& window, bool& classRegistered, const char* className)
{
    if (context) {
        if (wglGetCurrentContext() == context)
            wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context);
        context = nullptr;
    }
    if (deviceContext) {
        ReleaseDC(window, deviceContext);
        deviceContext = nullptr;
    }
    if (window) {
        DestroyWindow(window);
        window = nullptr;
    }
    if (classRegistered) {
        UnregisterClassA(className, GetModuleHandleA(nullptr));
        classRegistered = false;
    }
}

void closeLoaderContext()
{
    releaseGLWindow(state.loaderContext, state.loaderDeviceContext, state.loaderWindow, state.loaderClassRegistered,
                    LoaderWindowClass);
}

bool createGLContext()
{
    if (!setPixelFormat(state.deviceContext))
        return false;
    state.glContext = wglCreateContext(state.deviceContext);
    if (!state.glContext) {
        std::fprintf(stderr, "Cannot create an OpenGL context (error %lu)\n", GetLastError());
        return false;
    }
    // The textures made in the loader context become the window context's; the shared objects
    // outlive the loader context, which goes at once.
    if (state.loaderContext) {
        state.loaderObjectsShared = wglShareLists(state.loaderContext, state.glContext) != FALSE;
        if (!state.loaderObjectsShared)
            std::fprintf(stderr, "Cannot share the loader's OpenGL objects with the window (error %lu)\n",
                         GetLastError());
        closeLoaderContext();
    }
    if (!wglMakeCurrent(state.deviceContext, state.glContext)) {
        std::fprintf(stderr, "Cannot make the OpenGL context current (error %lu)\n", GetLastError());
        return false;
    }
    return true;
}

}  // namespace

HDC windowDeviceContext()
{
    return state.deviceContext;
}

void restoreDisplayMode()
{
    if (displayModeChanged.exchange(false))
        ChangeDisplaySettingsA(nullptr, 0);
}

bool displayAvailable()
{
    return true;  // A desktop session always has one.
}

bool openWindow(const WindowRequest& request)
{
    state.instance = GetModuleHandleA(nullptr);
    if (!registerWindowClass()) {
        std::fprintf(stderr, "Cannot register the window class (error %lu)\n", GetLastError());
        return false;
    }
    if (request.fullscreen) {
        const LONG result = enterDisplayMode(request.width, request.height);
        if (result != DISP_CHANGE_SUCCESSFUL) {
            std::fprintf(stderr, "The display cannot switch to %d x %d for fullscreen (%s)\n", request.width,
                         request.height, result == DISP_CHANGE_BADMODE ? "no such mode" : "mode change refused");
            return false;
        }
    }
    if (!createWindow(request)) {
        std::fprintf(stderr, "Cannot create the window (error %lu)\n", GetLastError());
        return false;
    }
    state.deviceContext = GetDC(state.window);
    if (!state.deviceContext) {
        std::fprintf(stderr, "Cannot get the window's device context\n");
        return false;
    }
    return createGLContext();
}

bool openLoaderContext()
{
    if (state.loaderContext)
        return true;
    // A device context of its own, as a GL window needs, and none of the demo window's message
    // handling.
    WNDCLASSA loaderClass{};
    loaderClass.style = CS_OWNDC;
    loaderClass.lpfnWndProc = DefWindowProcA;
    loaderClass.hInstance = GetModuleHandleA(nullptr);
    loaderClass.lpszClassName = LoaderWindowClass;
    state.loaderClassRegistered = RegisterClassA(&loaderClass) != 0;
    if (state.loaderClassRegistered)
        state.loaderWindow = CreateWindowExA(0, LoaderWindowClass, "", WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0,
                                             0, 1, 1, nullptr, nullptr, loaderClass.hInstance, nullptr);
    if (state.loaderWindow)
        state.loaderDeviceContext = GetDC(state.loaderWindow);
    if (state.loaderDeviceContext && setPixelFormat(state.loaderDeviceContext))
        state.loaderContext = wglCreateContext(state.loaderDeviceContext);
    if (!state.loaderContext || !wglMakeCurrent(state.loaderDeviceContext, state.loaderContext)) {
        std::fprintf(stderr, "Cannot create the loader's OpenGL context (error %lu)\n", GetLastError());
        closeLoaderContext();
        return false;
    }
    return true;
}

bool loaderObjectsShared()
{
    return state.glContext && state.loaderObjectsShared;
}

void closeWindow()
{
    closeLoaderContext();
    state.loaderObjectsShared = false;
    releaseGLWindow(state.glContext, state.deviceContext, state.window, state.classRegistered, WindowClass);
    restoreDisplayMode();
    // Whatever the window said on its way out (its destruction, the focus it lost) is moot now.
    state.events.clear();
}

bool windowSize(int& width, int& height)
{
    RECT rect;
    if (!state.window || !GetClientRect(state.window, &rect))
        return false;
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
    return true;
}

void setWindowTitle(const char* text)
{
    if (state.window)
        SetWindowTextA(state.window, text);
}

void showPresentationTime(float, bool)
{
    // The title carries the time (shell's title clock).
}

void setCursorHidden(bool hidden)
{
    // ShowCursor moves a display counter; the cursor shows while it is not negative.
    if (hidden) {
        while (ShowCursor(FALSE) >= 0) {}
    } else {
        while (ShowCursor(TRUE) < 0) {}
    }
}

void setScreenSaverAllowed(bool allowed)
{
    state.screenSaverAllowed = allowed;
}

void* glProcAddress(const char* name)
{
    const PROC address = wglGetProcAddress(name);
    // Some drivers answer a name they lack with 1, 2, 3 or -1 instead of null.
    const intptr_t value = reinterpret_cast<intptr_t>(address);
    if (value >= -1 && value <= 3)
        return nullptr;
    return reinterpret_cast<void*>(address);
}

void swapBuffers()
{
    SwapBuffers(state.deviceContext);
}

bool pollEvent(Event& event)
{
    if (quitRequested() && !state.quitDelivered) {
        state.quitDelivered = true;
        event = Event{};
        return true;
    }
    MSG message;
    while (state.events.empty() && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            state.events.push_back(Event{});
            break;
        }
        // Escape is answered at its key-down; the character that translation would add is a
        // second Escape.
        if (message.message != WM_KEYDOWN || message.wParam != VK_ESCAPE)
            TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (state.events.empty())
        return false;
    event = state.events.front();
    state.events.pop_front();
    return true;
}

uint32_t milliseconds()
{
    return timeGetTime();
}

void sleepMilliseconds(uint32_t ms)
{
    Sleep(ms);
}

void runFrames(FrameFunction frame, void* context)
{
    for (;;) {
        const FrameResult result = frame(context);
        if (!result.goOn)
            return;
        Sleep(result.restMilliseconds);
    }
}

void shutdown()
{
    // Nothing of Windows' stays open past the window: each part is released where it closes.
}

}  // namespace platform
