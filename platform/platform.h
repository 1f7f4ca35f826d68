// The platform layer: everything the demo needs from the operating system, behind one narrow
// interface in the demo's own words. One backend implements it per platform (sdl/: SDL2, GTK 3,
// FreeType; win32/: Win32, WGL, GDI; web/: Emscripten, WebGL 2, the page); shared code never sees
// which one runs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialog_ids.h"

namespace platform {

// ---- Setup dialog ---------------------------------------------------------------------------

// Control ids of the dialog template (dialog_ids.h holds the numbers for the resource compiler).
namespace dialog_id {
constexpr int Start = DIALOG_ID_START;
constexpr int Exit = DIALOG_ID_EXIT;
constexpr int MusicOn = DIALOG_ID_MUSIC_ON;
constexpr int Fullscreen = DIALOG_ID_FULLSCREEN;
constexpr int WindowSize = DIALOG_ID_WINDOW_SIZE;
constexpr int LowQuality = DIALOG_ID_LOW_QUALITY;
constexpr int Gentle = DIALOG_ID_GENTLE;
}  // namespace dialog_id

enum class Notification { Clicked, SelectionChange };

// The controls of the running dialog, addressed by their template ids.
class DialogControls {
public:
    virtual void addComboString(int id, const char* text) = 0;
    virtual void setComboSelection(int id, int index) = 0;
    virtual int comboSelection(int id) = 0;
    virtual void setChecked(int id, bool checked) = 0;
    virtual bool isChecked(int id) = 0;
    // Closes the dialog; runSetupDialog returns `result`.
    virtual void endDialog(int result) = 0;

protected:
    ~DialogControls() = default;
};

// What the dialog does with its controls: opened once the controls exist, then told of every
// click, selection change, Enter (Start or Exit), Escape and close (both Exit). Once the dialog is
// on screen, `idle` is called whenever it waits for the user, until it returns false: a short
// piece of work (tens of milliseconds at most, so that the dialog keeps answering).
class DialogLogic {
public:
    virtual void opened(DialogControls& controls) = 0;
    virtual void command(DialogControls& controls, int controlId, Notification notification) = 0;
    virtual bool idle() { return false; }

protected:
    ~DialogLogic() = default;
};

// Result of the modal setup dialog: the id passed to endDialog, Exit on a quit request, or
// DialogUnavailable when no dialog can be shown at all (the backend says why on standard error).
// DialogPending where the dialog cannot hold the caller until it is answered (a browser's page
// shows its own form and cannot wait): the logic's idle work was done for a while; call again on
// a later frame with a logic in the same state.
constexpr int DialogUnavailable = -1;
constexpr int DialogPending = -2;
int runSetupDialog(DialogLogic& logic);

// ---- Window and GL context ------------------------------------------------------------------

struct WindowRequest {
    const char* title;
    int width;  // client size
    int height;
    bool fullscreen;  // the display switches to exactly width x height
};

// Whether a window can be shown at all: false, with the reason as one line on standard error, when
// no display answers (a window then never opens, so the run ends before it begins).
bool displayAvailable();

// Opens the demo window centred on the screen, with a current OpenGL compatibility-profile
// context (RGBA 8-8-8-8, depth, double buffer; in a browser the page's canvas with a WebGL 2
// context, which runs the same calls as OpenGL ES 3.0). False, with the reason on standard error, when
// any of it fails (a fullscreen size the display has no mode for included); closeWindow then
// releases what was made.
bool openWindow(const WindowRequest& request);
// Releases the context and the window (and the loader context) and gives the desktop its display
// mode back; safe on a partly opened window and when none is open.
void closeWindow();
// A GL context without a visible window, current on return, for GL work that can start before
// the demo window exists (texture uploads while the setup dialog waits for the user). The demo
// window's context shares its objects. False where there is none (in a browser, or after a
// failure, with the reason on standard error): that work then waits for the window.
bool openLoaderContext();
// Whether the open window's context has the loader context's objects; false when there was no
// loader context or sharing failed (the reason on standard error): what was made there is gone.
bool loaderObjectsShared();
// The client size now; 0 x 0 while minimised, false without a window.
bool windowSize(int& width, int& height);
void setWindowTitle(const char* text);
// The presentation's time as the frame about to be drawn shows it, and whether it is held, once a
// frame: a page shows it in its own controls; a desktop window has its title for that.
void showPresentationTime(float seconds, bool paused);
void setCursorHidden(bool hidden);
// Whether the screen saver and monitor power-down may start while the window has the focus.
void setScreenSaverAllowed(bool allowed);
void* glProcAddress(const char* name);
void swapBuffers();

// ---- Events ---------------------------------------------------------------------------------

enum class Key { Escape, Space, Left, Right, Home };

struct Event {
    enum class Type {
        Quit,     // the window's close box, or a quit request from outside (see quitRequested)
        KeyDown,  // one of the keys the demo answers to
        Resized,  // the client size changed (0 x 0 while minimised)
        Focus,    // the window gained (focused) or lost the keyboard focus
        Seek,     // go to demo time `seconds` (the web page's seek bar)
    };
    Type type = Type::Quit;
    Key key = Key::Escape;
    int width = 0;
    int height = 0;
    bool focused = false;
    float seconds = 0.0f;
};

// Takes the next pending event without waiting; false when there is none. A quit request from
// outside comes once, as a Quit event, before anything else.
bool pollEvent(Event& event);

// ---- Time, message box ----------------------------------------------------------------------

// Milliseconds since an arbitrary start; wraps at 2^32.
uint32_t milliseconds();
void sleepMilliseconds(uint32_t ms);

// Modal warning box captioned "Error" with one OK button (Enter and Escape dismiss it); the
// text also goes to standard error, which is all there is when no box can be shown.
void showErrorMessage(const char* text);

// ---- Quit requests from outside -------------------------------------------------------------

// Turns the platform's termination requests (SIGINT and SIGTERM; on Windows Ctrl-C, Ctrl-Break
// and closing the console) into a quit request instead of ending the process. Call once, first
// thing. A second request while the first is pending ends the process at once when
// `secondEndsAtOnce`.
void catchQuitRequests(bool secondEndsAtOnce = false);
bool quitRequested();
// The signal number behind the request, 0 while there is none: SIGINT or SIGTERM on Linux; on
// Windows SIGINT (Ctrl-C), SIGBREAK (Ctrl-Break) or SIGTERM (the console closed).
int quitSignal();

// ---- Memory ---------------------------------------------------------------------------------

// Call first thing in main: what the process needs before anything else runs. On Linux, glibc's
// transparent huge pages, which make the first touch of the pictures' and textures' fresh memory
// many times cheaper (glibc reads the setting only at start, so the program restarts itself once
// with it); on Windows, the console of the program that started this one, for its output.
void prepareProcess(int argc, char** argv);

// Large blocks (decoded pictures, the track's file) go back to the system as soon as they are
// freed, so that loading on several threads peaks no higher than loading on one.
void returnLargeBlocksWhenFreed();

// ---- Threads --------------------------------------------------------------------------------

// Whether the program may start threads of its own (a browser page without shared memory
// cannot); without them, work meant for a worker runs on the calling thread when it is needed.
bool workerThreadsAvailable();
// The cores this process may run on (its affinity, which taskset or a container may narrow
// below the machine's), at least 1: as many workers as that keep them all busy.
unsigned usableCores();

// ---- Files ----------------------------------------------------------------------------------

// The running program's own file, as an absolute path; empty when it cannot be told.
std::string executablePath();

// What a file read gave: its bytes, or the kind of fault that kept them out (fileReadFault says
// it in words). The same kinds on every platform.
enum class FileRead { Read, Missing, Unreadable, Folder, NotAFile, TooLarge };
// What to do with a file larger than the limit: refuse it unread, or read its first part.
enum class OverLimit { Refuse, ReadFirstPart };

// The content of a regular file of at most `limit` bytes (with ReadFirstPart, its first `limit`
// bytes). Anything else (missing, a directory, a FIFO, unreadable, larger than the limit and
// refused) reads as empty and says which it was; nothing blocks.
FileRead readWholeFile(const char* path, size_t limit, OverLimit overLimit, std::vector<unsigned char>& bytes);
// True when the path is a file that can be opened for reading, without waiting (a FIFO with no
// writer opens; a folder does not count).
bool fileOpens(const char* path);

// The fault in words, after the file's name: "does not exist", "is a folder", ...; empty for Read.
inline const char* fileReadFault(FileRead read)
{
    switch (read) {
    case FileRead::Read:
        return "";
    case FileRead::Missing:
        return "does not exist";
    case FileRead::Unreadable:
        return "cannot be read (no permission, or a read error)";
    case FileRead::Folder:
        return "is a folder, not a file";
    case FileRead::NotAFile:
        return "is not a regular file";
    case FileRead::TooLarge:
        return "is too large";
    }
    return "";
}

// ---- Loading screen -------------------------------------------------------------------------

struct Color {
    uint8_t r, g, b;
};
// Drawing straight onto the window in pixel coordinates (origin top left), visible at once.
// A rectangle includes its left/top edge and excludes its right/bottom edge; it gets a
// one-pixel black outline and is filled with the colour inside.
void beginWindowDrawing(int width, int height);
void drawRectangle(int left, int top, int right, int bottom, Color fill);
// Antialiased text in the 30-pixel "arial" cell font; (x, y) is the top left of the cell.
void drawText(int x, int y, const char* text, Color color);
void endWindowDrawing();

// ---- Frames ---------------------------------------------------------------------------------

// One frame of the program: does its work and says whether to go on, and how long the caller
// may rest before the next one.
struct FrameResult {
    bool goOn;
    uint32_t restMilliseconds;
};
using FrameFunction = FrameResult (*)(void* context);
// Calls `frame` until it says stop: in a loop on the desktop (resting as asked between calls), on
// the browser's animation frames on the web, where this returns at once.
void runFrames(FrameFunction frame, void* context);

// Releases the platform's subsystems at the end of the run.
void shutdown();

}  // namespace platform
