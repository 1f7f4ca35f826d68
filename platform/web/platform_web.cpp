// Web backend of the platform layer (Emscripten): the page's canvas with a WebGL 2 context, DOM
// key and focus events, the document's title, the browser's animation frames, and errors shown in
// the page. The page itself (page/) shows the setup form (the program waits at it as at its dialog,
// or is started with the choices as options), and owns fullscreen and the controls over the canvas; what it does for
// the backend is in page_calls.js, what it tells the backend at the end of this file.
#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstring>
#include <deque>

#include "platform/platform.h"
#include "platform/web/page_calls.h"

namespace platform {
namespace {

constexpr const char* Canvas = "#canvas";

// The page's form as it was answered: the button, then the choices.
struct FormAnswer {
    bool given = false;
    int button = 0;
    bool musicOn = false;
    bool fullscreen = false;
    bool lowQuality = false;
    int sizeIndex = 0;
    bool gentle = false;
};

struct WebState {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    bool contextBeforeWindow = false;  // made by openLoaderContext; the window's context is it
    int width = 0;
    int height = 0;
    std::deque<Event> events;
    uint32_t restMilliseconds = 0;  // the frame loop's current pace; 0 on animation frames
    FormAnswer answer;
    bool waitDone = false;  // the dialog logic's idle work is all done
};

WebState state;

bool keyOf(const char* name, Key& key)
{
    static const struct {
        const char* name;
        Key key;
    } keys[] = {{"Escape", Key::Escape},
                {" ", Key::Space},
                {"ArrowLeft", Key::Left},
                {"ArrowRight", Key::Right},
                {"Home", Key::Home}};
    for (const auto& entry : keys) {
        if (std::strcmp(name, entry.name) == 0) {
            key = entry.key;
            return true;
        }
    }
    return false;
}

// A key the demo answers to becomes its event, and the browser does not act on it too (Space
// and the arrows would scroll the page).
EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* native, void*)
{
    Event event;
    event.type = Event::Type::KeyDown;
    if (!keyOf(native->key, event.key))
        return EM_FALSE;
    state.events.push_back(event);
    return EM_TRUE;
}

EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void*)
{
    Event event;
    event.type = Event::Type::Focus;
    event.focused = type == EMSCRIPTEN_EVENT_FOCUS;
    state.events.push_back(event);
    return EM_FALSE;
}

void listen(bool on)
{
    const auto document = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
    const auto window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(document, nullptr, EM_TRUE, on ? onKeyDown : nullptr);
    emscripten_set_focus_callback(window, nullptr, EM_TRUE, on ? onFocus : nullptr);
    emscripten_set_blur_callback(window, nullptr, EM_TRUE, on ? onFocus : nullptr);
}

void callFrame(void* loop)
{
    const auto* call = static_cast<const std::pair<FrameFunction, void*>*>(loop);
    const FrameResult result = call->first(call->second);
    if (!result.goOn) {
        emscripten_cancel_main_loop();
        return;
    }
    // Animation frames come often enough; a longer rest (a held picture) is a timer instead.
    const uint32_t rest = result.restMilliseconds > 1000 / 60 ? result.restMilliseconds : 0;
    if (rest != state.restMilliseconds) {
        state.restMilliseconds = rest;
        if (rest > 0)
            emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, static_cast<int>(rest));
        else
            emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    }
}

// The form's answer as the dialog's controls, for the logic to read.
class FormControls final : public DialogControls {
public:
    explicit FormControls(const FormAnswer& answer) : answer_(answer) {}

    void addComboString(int, const char*) override {}
    void setComboSelection(int, int index) override { answer_.sizeIndex = index; }
    int comboSelection(int) override { return answer_.sizeIndex; }
    void setChecked(int id, bool checked) override { choice(id) = checked; }
    bool isChecked(int id) override { return choice(id); }
    void endDialog(int result) override { result_ = result; }

    // The answer, after the logic's opening has set the controls to its opening state.
    void answer(const FormAnswer& answer) { answer_ = answer; }
    int result() const { return result_; }

private:
    bool& choice(int id)
    {
        if (id == dialog_id::MusicOn)
            return answer_.musicOn;
        if (id == dialog_id::Fullscreen)
            return answer_.fullscreen;
        if (id == dialog_id::Gentle)
            return answer_.gentle;
        return answer_.lowQuality;
    }

    FormAnswer answer_;
    int result_ = dialog_id::Exit;
};

// The dialog's wait takes this long of a frame at least once, so that the page keeps answering.
constexpr double DialogWorkMilliseconds = 8.0;

bool createContext()
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;  // opaque, as a window is, whatever alpha the programs write
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    // The picture stays once shown, as a swapped window keeps it (the last seconds draw nothing).
    attributes.preserveDrawingBuffer = EM_TRUE;
    state.context = emscripten_webgl_create_context(Canvas, &attributes);
    if (state.context <= 0) {
        std::fprintf(stderr, "The browser gives no WebGL 2 context (error %d)\n", static_cast<int>(state.context));
        state.context = 0;
        return false;
    }
    if (emscripten_webgl_make_context_current(state.context) != EMSCRIPTEN_RESULT_SUCCESS) {
        std::fprintf(stderr, "Cannot make the WebGL 2 context current\n");
        return false;
    }
    return true;
}

}  // namespace

bool displayAvailable()
{
    return true;  // The page's canvas.
}

// The page shows its own form while the program waits here (the page started it without the
// options that skip the dialog); its answer comes through backendDialogAnswered.
int runSetupDialog(DialogLogic& logic)
{
    if (!state.answer.given) {
        const double until = emscripten_get_now() + DialogWorkMilliseconds;
        do
            state.waitDone = state.waitDone || !logic.idle();
        while (!state.waitDone && emscripten_get_now() < until);
        return DialogPending;
    }
    FormControls controls(state.answer);
    logic.opened(controls);
    controls.answer(state.answer);
    for (int id : {dialog_id::MusicOn, dialog_id::Fullscreen, dialog_id::LowQuality, dialog_id::Gentle})
        logic.command(controls, id, Notification::Clicked);
    logic.command(controls, dialog_id::WindowSize, Notification::SelectionChange);
    logic.command(controls, state.answer.button, Notification::Clicked);
    return controls.result();
}

// The WebGL 2 context on the page's canvas, before the window: the window's context is this one,
// so whatever is made in it stays.
bool openLoaderContext()
{
    pagePrepareCanvas();
    state.contextBeforeWindow = createContext();
    return state.contextBeforeWindow;
}

bool loaderObjectsShared()
{
    return state.contextBeforeWindow && state.context;
}

bool openWindow(const WindowRequest& request)
{
    // The drawing buffer has the asked size from the start: a context made now has it as its first
    // viewport, one made before the window is given it. The page shows it fitted to the browser's
    // window, or to the screen in fullscreen.
    pageOpenCanvas(request.width, request.height, state.contextBeforeWindow ? 1 : 0);
    emscripten_set_canvas_element_size(Canvas, request.width, request.height);
    if (!state.contextBeforeWindow && !createContext())
        return false;
    if (state.contextBeforeWindow)
        glViewport(0, 0, request.width, request.height);
    state.width = request.width;
    state.height = request.height;
    listen(true);
    return true;
}

void closeWindow()
{
    listen(false);
    if (state.context) {
        emscripten_webgl_make_context_current(0);
        emscripten_webgl_destroy_context(state.context);
        state.context = 0;
    }
    pageCloseCanvas();
}

bool windowSize(int& width, int& height)
{
    if (!state.context)
        return false;
    // The canvas keeps its drawing-buffer size; the page only scales it to fit, unless it draws
    // at the page's own size (backendCanvasResized).
    width = state.width;
    height = state.height;
    return true;
}

void setWindowTitle(const char* text)
{
    emscripten_set_window_title(text);
}

void showPresentationTime(float seconds, bool paused)
{
    pageShowTime(seconds, paused ? 1 : 0);
}

void setCursorHidden(bool hidden)
{
    pageSetCursorHidden(hidden ? 1 : 0);
}

void setScreenSaverAllowed(bool allowed)
{
    pageSetScreenKeptOn(allowed ? 0 : 1);
}

void* glProcAddress(const char* name)
{
    return emscripten_webgl_get_proc_address(name);
}

void swapBuffers()
{
    // The browser shows the canvas after each animation frame; the first frame covers the
    // loading screen, which is drawn on a canvas of its own above.
    pageHideLoadingScreen();
}

bool pollEvent(Event& event)
{
    if (state.events.empty())
        return false;
    event = state.events.front();
    state.events.pop_front();
    return true;
}

uint32_t milliseconds()
{
    return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
}

void sleepMilliseconds(uint32_t)
{
    // A page's thread cannot sleep; the frame loop rests between animation frames instead.
}

void showErrorMessage(const char* text)
{
    const size_t length = std::strlen(text);
    std::fprintf(stderr, "Error: %s%s", text, length && text[length - 1] == '\n' ? "" : "\n");
    pageShowError(text);
}

void catchQuitRequests(bool)
{
    // A page is closed by the browser, not asked to quit.
}

bool quitRequested()
{
    return false;
}

int quitSignal()
{
    return 0;
}

void prepareProcess(int, char**)
{
    // The page has set up everything the program needs before it calls main.
}

void returnLargeBlocksWhenFreed()
{
    // The program's memory is one growing array; nothing goes back to the system.
}

bool workerThreadsAvailable()
{
    return false;
}

unsigned usableCores()
{
    return 1;  // the page's one thread
}

std::string executablePath()
{
    return {};
}

void runFrames(FrameFunction frame, void* context)
{
    // main returns at once; the browser calls the frames from then on.
    static std::pair<FrameFunction, void*> loop;
    loop = {frame, context};
    emscripten_set_main_loop_arg(callFrame, &loop, 0, EM_FALSE);
}

void shutdown()
{
    pageRunEnded();
}

}  // namespace platform

// ---- What the page tells the backend ------------------------------------------------------------

extern "C" {

EMSCRIPTEN_KEEPALIVE void backendKeyPressed(const char* name)
{
    platform::Event event;
    event.type = platform::Event::Type::KeyDown;
    if (platform::state.context && platform::keyOf(name, event.key))
        platform::state.events.push_back(event);
}

EMSCRIPTEN_KEEPALIVE void backendSeek(double seconds)
{
    platform::Event event;
    event.type = platform::Event::Type::Seek;
    event.seconds = static_cast<float>(seconds);
    if (platform::state.context)
        platform::state.events.push_back(event);
}

EMSCRIPTEN_KEEPALIVE void backendDialogAnswered(int start, int musicOn, int fullscreen, int lowQuality, int sizeIndex,
                                                int gentle)
{
    platform::state.answer = {true,
                              start ? platform::dialog_id::Start : platform::dialog_id::Exit,
                              musicOn != 0,
                              fullscreen != 0,
                              lowQuality != 0,
                              sizeIndex,
                              gentle != 0};
}

EMSCRIPTEN_KEEPALIVE void backendCanvasResized(int width, int height)
{
    using platform::state;
    if (!state.context || (width == state.width && height == state.height))
        return;
    emscripten_set_canvas_element_size(platform::Canvas, width, height);
    state.width = width;
    state.height = height;
    platform::Event event;
    event.type = platform::Event::Type::Resized;
    event.width = width;
    event.height = height;
    state.events.push_back(event);
}
}
