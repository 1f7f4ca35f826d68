// SDL2 backend of the platform layer: window, display mode, cursor, GL context, events, timer,
// frame loop and SDL's message box.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "platform/sdl/backend_linux.h"
#include "platform/window_placement.h"

namespace platform {
namespace {

struct SdlState {
    bool videoReady = false;
    SDL_Window* window = nullptr;
    SDL_GLContext glContext = nullptr;
    // The context made before the window, on a hidden window of its own, until the window's
    // context shares its objects.
    SDL_Window* loaderWindow = nullptr;
    SDL_GLContext loaderContext = nullptr;
    bool loaderObjectsShared = false;
    bool quitDelivered = false;  // a quit request shows as one Quit event
};

SdlState state;

// The X11 window class of the demo window; a value the user set in the environment wins.
constexpr const char* WindowClass = "Kelvrast";

void reportNoDisplay(const char* reason)
{
    const char* display = SDL_getenv("DISPLAY");
    std::fprintf(stderr, "Cannot open the display (DISPLAY is %s%s%s): %s\n", display ? "'" : "",
                 display ? display : "unset", display ? "'" : "", reason);
}

bool initVideo()
{
    if (!state.videoReady) {
        // SIGINT and SIGTERM stay ours (catchQuitRequests): SDL would turn them into a quit event
        // that a loading step may drop.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Video may start for the loader context while the setup dialog waits: the screen saver
        // is held off only from the window on (openWindow), not by SDL's start.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", WindowClass, 0);
        // A Wayland display lives in XDG_RUNTIME_DIR: without one, probing for it only prints
        // libwayland's own error.
        if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("XDG_RUNTIME_DIR") && !SDL_getenv("WAYLAND_DISPLAY"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,KMSDRM");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            reportNoDisplay(SDL_GetError());
            return false;
        }
        // Where no display answers, SDL falls back to drivers that show nothing: the demo would
        // play on unseen for good. Those serve only when asked for by name (the capture tool).
        const char* driver = SDL_GetCurrentVideoDriver();
        const bool unseen = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
        if (unseen && !SDL_getenv("SDL_VIDEODRIVER")) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            reportNoDisplay("no X11 or Wayland display answers");
            return false;
        }
        state.videoReady = true;
    }
    return true;
}

// RGBA 8-8-8-8, depth and double buffer, compatibility profile, for the window and the loader
// alike (contexts share objects only when their configurations match).
void setContextAttributes(bool shareWithCurrent)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, shareWithCurrent ? 1 : 0);
}

void closeLoaderContext()
{
    if (state.loaderContext) {
        SDL_GL_DeleteContext(state.loaderContext);
        state.loaderContext = nullptr;
    }
    if (state.loaderWindow) {
        SDL_DestroyWindow(state.loaderWindow);
        state.loaderWindow = nullptr;
    }
}

// The window's context, sharing the loader context's objects when there is one: the textures
// made there stay (Mesa keeps the shared objects while any context of the group lives), so the
// loader context goes at once. Without sharing, a context of its own.
SDL_GLContext createWindowContext()
{
    if (state.loaderContext && SDL_GL_MakeCurrent(state.loaderWindow, state.loaderContext) == 0) {
        setContextAttributes(true);
        SDL_GLContext shared = SDL_GL_CreateContext(state.window);
        setContextAttributes(false);
        if (shared) {
            state.loaderObjectsShared = true;
            closeLoaderContext();
            return shared;
        }
        std::fprintf(stderr, "Cannot share the loader's OpenGL objects with the window: %s\n", SDL_GetError());
    }
    closeLoaderContext();
    return SDL_GL_CreateContext(state.window);
}

// Only an exact mode will do: SDL would otherwise fall back to the nearest size silently.
bool findDisplayMode(int width, int height, SDL_DisplayMode& found)
{
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w == width && mode.h == height) {
            found = mode;
            return true;
        }
    }
    return false;
}

// Centred on the desktop (the window manager adds its frame outside the client area).
void centredPosition(int width, int height, int& x, int& y)
{
    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(0, &desktop);
    const Placement place = centredPlacement(desktop.w, desktop.h, {0, 0, width, height});
    x = place.x;
    y = place.y;
}

bool keyOf(SDL_Keycode symbol, Key& key)
{
    switch (symbol) {
    case SDLK_ESCAPE:
        key = Key::Escape;
        return true;
    case SDLK_SPACE:
        key = Key::Space;
        return true;
    case SDLK_HOME:
        key = Key::Home;
        return true;
    case SDLK_LEFT:
        key = Key::Left;
        return true;
    case SDLK_RIGHT:
        key = Key::Right;
        return true;
    default:
        return false;
    }
}

Event resized()
{
    Event event;
    event.type = Event::Type::Resized;
    windowSize(event.width, event.height);
    return event;
}

// The demo's event for an SDL event; false for the ones it does not answer to.
bool translate(const SDL_Event& native, Event& event)
{
    switch (native.type) {
    case SDL_QUIT:  // the last window was closed
        event = Event{};
        return true;
    case SDL_KEYDOWN:
        event.type = Event::Type::KeyDown;
        return keyOf(native.key.keysym.sym, event.key);
    case SDL_WINDOWEVENT:
        switch (native.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            event = Event{};
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            event = resized();
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            event.type = Event::Type::Focus;
            event.focused = native.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

}  // namespace

bool displayAvailable()
{
    return initVideo();
}

bool openWindow(const WindowRequest& request)
{
    if (!initVideo())
        return false;
    SDL_DisableScreenSaver();  // while the window has the focus (setScreenSaverAllowed)
    SDL_DisplayMode mode{};
    if (request.fullscreen && !findDisplayMode(request.width, request.height, mode)) {
        std::fprintf(stderr, "The display has no %d x %d mode for fullscreen\n", request.width, request.height);
        return false;
    }
    setContextAttributes(false);
    int x = 0;  // a fullscreen window covers the display from its corner
    int y = 0;
    if (!request.fullscreen)
        centredPosition(request.width, request.height, x, y);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (request.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN;
    state.window = SDL_CreateWindow(request.title, x, y, request.width, request.height, flags);
    if (!state.window) {
        std::fprintf(stderr, "Cannot create the window: %s\n", SDL_GetError());
        return false;
    }
    if (request.fullscreen && SDL_SetWindowDisplayMode(state.window, &mode) != 0) {
        std::fprintf(stderr, "Cannot switch the display mode: %s\n", SDL_GetError());
        return false;
    }
    SDL_ShowWindow(state.window);
    state.glContext = createWindowContext();
    if (!state.glContext) {
        std::fprintf(stderr, "Cannot create an OpenGL context: %s\n", SDL_GetError());
        return false;
    }
    return SDL_GL_MakeCurrent(state.window, state.glContext) == 0;
}

bool openLoaderContext()
{
    if (state.loaderContext)
        return true;
    if (!initVideo())
        return false;
    setContextAttributes(false);
    state.loaderWindow = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (state.loaderWindow)
        state.loaderContext = SDL_GL_CreateContext(state.loaderWindow);
    if (!state.loaderContext) {
        std::fprintf(stderr, "Cannot create the loader's OpenGL context: %s\n", SDL_GetError());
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
    if (state.glContext) {
        SDL_GL_MakeCurrent(state.window, nullptr);
        SDL_GL_DeleteContext(state.glContext);
        state.glContext = nullptr;
    }
    // The desktop mode comes back as the fullscreen window goes.
    if (state.window) {
        SDL_DestroyWindow(state.window);
        state.window = nullptr;
    }
    if (state.videoReady)
        SDL_ShowCursor(SDL_ENABLE);
}

bool windowSize(int& width, int& height)
{
    if (!state.window)
        return false;
    if (SDL_GetWindowFlags(state.window) & SDL_WINDOW_MINIMIZED) {
        width = height = 0;
    } else {
        SDL_GL_GetDrawableSize(state.window, &width, &height);
    }
    return true;
}

void setWindowTitle(const char* text)
{
    if (state.window)
        SDL_SetWindowTitle(state.window, text);
}

void showPresentationTime(float, bool)
{
    // The title carries the time (shell's title clock).
}

void setCursorHidden(bool hidden)
{
    if (state.videoReady)
        SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE);
}

void setScreenSaverAllowed(bool allowed)
{
    if (!state.videoReady)
        return;
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

void* glProcAddress(const char* name)
{
    return SDL_GL_GetProcAddress(name);
}

void swapBuffers()
{
    SDL_GL_SwapWindow(state.window);
}

bool pollEvent(Event& event)
{
    if (quitRequested() && !state.quitDelivered) {
        state.quitDelivered = true;
        event = Event{};
        return true;
    }
    if (!state.videoReady)
        return false;
    SDL_Event native;
    while (SDL_PollEvent(&native)) {
        if (translate(native, event))
            return true;
    }
    return false;
}

uint32_t milliseconds()
{
    return SDL_GetTicks();
}

void sleepMilliseconds(uint32_t ms)
{
    SDL_Delay(ms);
}

void runFrames(FrameFunction frame, void* context)
{
    for (;;) {
        const FrameResult result = frame(context);
        if (!result.goOn)
            return;
        SDL_Delay(result.restMilliseconds);
    }
}

bool showSdlMessageBox(const char* title, const char* text)
{
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title, text, nullptr) == 0)
        return true;
    std::fprintf(stderr, "Cannot show a message box: %s\n", SDL_GetError());
    return false;
}

void shutdown()
{
    SDL_Quit();
}

}  // namespace platform
