// Win32 backend of the platform layer: window class and window, display mode, cursor, WGL
// context, message queue, timer.
#include <windows.h>
// After windows.h: it needs its types.
#include <mmsystem.h>

#include "backend_win32.h"
#include "platform.h"

namespace platform {
namespace {

// One record per backend: the window, its device and GL contexts and the message in hand.
struct Win32State {
    HINSTANCE instance = nullptr;
    const char* className = nullptr;
    HWND window = nullptr;
    HDC deviceContext = nullptr;
    HGLRC glContext = nullptr;
    WindowProc windowProc = nullptr;
    MSG current{};  // the message peekMessage returned, for translation and dispatch
};

Win32State state;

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

void deliver(MessageType type, int code = 0, int width = 0, int height = 0)
{
    if (!state.windowProc)
        return;
    Message message;
    message.type = type;
    message.code = code;
    message.width = width;
    message.height = height;
    state.windowProc(message);
}

LRESULT CALLBACK demoWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SYSCOMMAND:
        // No screen saver and no monitor power-down while the presentation has the focus.
        if ((wParam & 0xfff0) == SC_SCREENSAVE || (wParam & 0xfff0) == SC_MONITORPOWER)
            return 0;
        break;
    case WM_CLOSE:
    case WM_DESTROY:
        deliver(MessageType::Close);
        return 0;
    case WM_KEYDOWN:
        deliver(MessageType::KeyDown, static_cast<int>(wParam));
        if (wParam == VK_ESCAPE)
            return 0;
        break;
    case WM_CHAR:
        deliver(MessageType::Char, static_cast<int>(wParam));
        if (wParam == 27)
            return 0;
        break;
    case WM_SIZE:
        deliver(MessageType::Size, 0, LOWORD(lParam), HIWORD(lParam));
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

HDC windowDeviceContext()
{
    return state.deviceContext;
}

bool openWindowSystem(const char* className)
{
    state.instance = GetModuleHandleA(nullptr);
    state.className = className;
    WNDCLASSA windowClass{};
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = demoWindowProcedure;
    windowClass.hInstance = state.instance;
    // No background brush: GL paints the whole client area, and an erase with a brush would
    // wipe the last picture whenever another window passes over it (as Wine does for the
    // loading screen under the error box).
    windowClass.lpszClassName = className;
    return RegisterClassA(&windowClass) != 0;
}

void closeWindowSystem(const char* className)
{
    UnregisterClassA(className, state.instance);
}

bool enterFullscreenMode(int width, int height)
{
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmBitsPerPel = 32;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

void leaveFullscreenMode()
{
    ChangeDisplaySettingsA(nullptr, 0);
}

int showCursor(bool show)
{
    return ShowCursor(show ? TRUE : FALSE);
}

void screenSize(int& width, int& height)
{
    width = GetSystemMetrics(SM_CXSCREEN);
    height = GetSystemMetrics(SM_CYSCREEN);
}

Rect adjustWindowRect(Rect client, bool fullscreen)
{
    RECT rect{client.left, client.top, client.right, client.bottom};
    AdjustWindowRect(&rect, fullscreen ? FullscreenStyle : WindowedStyle, FALSE);
    return {rect.left, rect.top, rect.right, rect.bottom};
}

bool createWindow(const char* title, int x, int y, int outerWidth, int outerHeight, bool fullscreen)
{
    state.window = CreateWindowExA(fullscreen ? FullscreenExStyle : 0, state.className, title,
                                   fullscreen ? FullscreenStyle : WindowedStyle, x, y, outerWidth, outerHeight, nullptr,
                                   nullptr, state.instance, nullptr);
    if (!state.window)
        return false;
    state.deviceContext = GetDC(state.window);
    return state.deviceContext != nullptr;
}

void destroyWindow()
{
    if (state.deviceContext)
        ReleaseDC(state.window, state.deviceContext);
    state.deviceContext = nullptr;
    DestroyWindow(state.window);
    state.window = nullptr;
}

bool hasWindow()
{
    return state.window != nullptr;
}

bool clientSize(int& width, int& height)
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

bool createGLContext()
{
    if (!state.deviceContext)
        return false;
    const int format = ChoosePixelFormat(state.deviceContext, &pixelFormat);
    if (format == 0 || !SetPixelFormat(state.deviceContext, format, &pixelFormat))
        return false;
    state.glContext = wglCreateContext(state.deviceContext);
    return state.glContext != nullptr;
}

bool makeGLContextCurrent()
{
    return wglMakeCurrent(state.deviceContext, state.glContext) != FALSE;
}

void deleteGLContext()
{
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(state.glContext);
    state.glContext = nullptr;
}

bool hasGLContext()
{
    return state.glContext != nullptr;
}

void* glProcAddress(const char* name)
{
    return reinterpret_cast<void*>(wglGetProcAddress(name));
}

void swapBuffers()
{
    SwapBuffers(state.deviceContext);
}

void setWindowProc(WindowProc proc)
{
    state.windowProc = proc;
}

bool peekMessage(Message& message)
{
    static bool signalDelivered = false;
    message = Message{};
    if (quitRequested() && !signalDelivered) {
        signalDelivered = true;
        message.type = MessageType::Quit;
        state.current = MSG{};
        return true;
    }
    if (!PeekMessageA(&state.current, nullptr, 0, 0, PM_REMOVE))
        return false;
    if (state.current.message == WM_QUIT)
        message.type = MessageType::Quit;
    return true;
}

void translateMessage(const Message&)
{
    TranslateMessage(&state.current);
}

void dispatchMessage(const Message&)
{
    // The window procedure sees the message through the class's own procedure above.
    DispatchMessageA(&state.current);
}

void postQuitMessage()
{
    PostQuitMessage(0);
}

uint32_t milliseconds()
{
    return timeGetTime();
}

void sleepMilliseconds(uint32_t ms)
{
    Sleep(ms);
}

void shutdown() {}

}  // namespace platform
