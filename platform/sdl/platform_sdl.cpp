// SDL2 backend of the platform layer: window, display mode, cursor, GL context, message queue,
// timer and message box.
#include <SDL.h>

#include <cstdio>
#include <deque>

#include "backend_linux.h"
#include "platform.h"

namespace platform {
namespace {

SDL_Window* window = nullptr;
SDL_GLContext glContext = nullptr;
bool videoReady = false;
WindowProc windowProc = nullptr;
std::deque<Message> postedMessages;
int cursorCounter = 0;
bool displayModeChanged = false;
SDL_DisplayMode fullscreenMode{};

bool initVideo()
{
    if (!videoReady) {
        // SIGINT and SIGTERM stay ours (catchQuitSignals): SDL would turn them into a quit event
        // that a loading step may drop.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "Cannot open the display: %s\n", SDL_GetError());
            return false;
        }
        videoReady = true;
    }
    return true;
}

bool isMinimised()
{
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
}

Message sizeMessage()
{
    Message message;
    message.type = MessageType::Size;
    clientSize(message.width, message.height);
    return message;
}

// The portable key codes: letters and digits as their upper-case characters, the keys the demo
// answers to by name, 0 for everything else.
int keyCode(SDL_Keycode symbol)
{
    switch (symbol) {
    case SDLK_ESCAPE:
        return key::Escape;
    case SDLK_SPACE:
        return key::Space;
    case SDLK_HOME:
        return key::Home;
    case SDLK_LEFT:
        return key::Left;
    case SDLK_RIGHT:
        return key::Right;
    default:
        if (symbol >= SDLK_a && symbol <= SDLK_z)
            return 'A' + (symbol - SDLK_a);
        if (symbol >= SDLK_0 && symbol <= SDLK_9)
            return symbol;
        return 0;
    }
}

bool isCharacterKey(int code)
{
    return code == key::Escape || code == key::Space || (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9');
}

Message toMessage(const SDL_Event& event)
{
    Message message;
    switch (event.type) {
    case SDL_QUIT:  // the last window was closed
        message.type = MessageType::Close;
        break;
    case SDL_KEYDOWN:
        message.type = MessageType::KeyDown;
        message.code = keyCode(event.key.keysym.sym);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            message.type = MessageType::Close;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            message = sizeMessage();
            break;
        // The screen saver and monitor power-down stay away only while the window is active.
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SDL_DisableScreenSaver();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            SDL_EnableScreenSaver();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return message;
}

}  // namespace

bool openWindowSystem(const char* className)
{
    // The X11 window class; a value the user set in the environment wins.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", className, 0);
    return initVideo();
}

void closeWindowSystem(const char*) {}

bool enterFullscreenMode(int width, int height)
{
    if (!initVideo())
        return false;
    // Only an exact mode will do: SDL would otherwise fall back to the nearest size silently.
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w == width && mode.h == height) {
            fullscreenMode = mode;
            displayModeChanged = true;
            return true;
        }
    }
    return false;
}

void leaveFullscreenMode()
{
    // The desktop mode comes back when the fullscreen window goes.
    displayModeChanged = false;
}

int showCursor(bool show)
{
    cursorCounter += show ? 1 : -1;
    if (videoReady)
        SDL_ShowCursor(cursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return cursorCounter;
}

void screenSize(int& width, int& height)
{
    width = height = 0;
    if (displayModeChanged) {
        width = fullscreenMode.w;
        height = fullscreenMode.h;
        return;
    }
    SDL_DisplayMode mode;
    if (initVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        width = mode.w;
        height = mode.h;
    }
}

Rect adjustWindowRect(Rect client, bool)
{
    // The window manager adds its frame outside the client area after creation.
    return client;
}

bool createWindow(const char* title, int x, int y, int outerWidth, int outerHeight, bool fullscreen)
{
    if (!initVideo())
        return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN;
    window = SDL_CreateWindow(title, x, y, outerWidth, outerHeight, flags);
    if (!window) {
        std::fprintf(stderr, "Cannot create the window: %s\n", SDL_GetError());
        return false;
    }
    if (fullscreen && SDL_SetWindowDisplayMode(window, &fullscreenMode) != 0) {
        std::fprintf(stderr, "Cannot switch the display mode: %s\n", SDL_GetError());
        return false;
    }
    SDL_ShowWindow(window);
    return true;
}

void destroyWindow()
{
    SDL_DestroyWindow(window);
    window = nullptr;
}

bool hasWindow()
{
    return window != nullptr;
}

bool clientSize(int& width, int& height)
{
    if (!window)
        return false;
    if (isMinimised()) {
        width = height = 0;
    } else {
        SDL_GL_GetDrawableSize(window, &width, &height);
    }
    return true;
}

void setWindowTitle(const char* text)
{
    if (window)
        SDL_SetWindowTitle(window, text);
}

bool createGLContext()
{
    glContext = SDL_GL_CreateContext(window);
    if (!glContext)
        std::fprintf(stderr, "Cannot create an OpenGL context: %s\n", SDL_GetError());
    return glContext != nullptr;
}

bool makeGLContextCurrent()
{
    return SDL_GL_MakeCurrent(window, glContext) == 0;
}

void deleteGLContext()
{
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(glContext);
    glContext = nullptr;
}

bool hasGLContext()
{
    return glContext != nullptr;
}

void* glProcAddress(const char* name)
{
    return SDL_GL_GetProcAddress(name);
}

void swapBuffers()
{
    SDL_GL_SwapWindow(window);
}

void setWindowProc(WindowProc proc)
{
    windowProc = proc;
}

bool peekMessage(Message& message)
{
    static bool signalDelivered = false;
    if (quitRequested() && !signalDelivered) {
        signalDelivered = true;
        message = Message{};
        message.type = MessageType::Quit;
        return true;
    }
    if (!postedMessages.empty()) {
        message = postedMessages.front();
        postedMessages.pop_front();
        return true;
    }
    SDL_Event event;
    if (!videoReady || SDL_PollEvent(&event) == 0)
        return false;
    message = toMessage(event);
    return true;
}

void translateMessage(const Message& message)
{
    if (message.type == MessageType::KeyDown && isCharacterKey(message.code)) {
        Message character;
        character.type = MessageType::Char;
        character.code = message.code;
        postedMessages.push_front(character);
    }
}

void dispatchMessage(const Message& message)
{
    if (windowProc && message.type != MessageType::Quit)
        windowProc(message);
}

void postQuitMessage()
{
    Message quit;
    quit.type = MessageType::Quit;
    postedMessages.push_back(quit);
}

uint32_t milliseconds()
{
    return SDL_GetTicks();
}

void sleepMilliseconds(uint32_t ms)
{
    SDL_Delay(ms);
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
