// The platform layer: everything the demo needs from the operating system, behind one narrow
// interface. The Linux backend uses SDL2 (window, GL context, events, timer, message box),
// GTK 3 (setup dialog only) and FreeType (loading-screen text); nothing else includes their headers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// ---- Setup dialog ---------------------------------------------------------------------------

enum class DialogMessage { InitDialog, Command };

// The template's control ids, shared by the dialog backend and the dialog procedure.
namespace dialog_id {
constexpr int Start = 1;
constexpr int Exit = 2;
constexpr int MusicOn = 40000;
constexpr int Fullscreen = 40001;
constexpr int WindowSize = 40002;
constexpr int LowQuality = 40003;
}  // namespace dialog_id

// Notification codes of the Command message.
constexpr int NotifyClicked = 0;
constexpr int NotifySelectionChange = 1;

// The controls of the running dialog, addressed by their template ids.
class DialogControls {
public:
    virtual void addComboString(int id, const char* text) = 0;
    virtual void setComboSelection(int id, int index) = 0;
    virtual int comboSelection(int id) = 0;
    virtual void setChecked(int id, bool checked) = 0;
    virtual bool isChecked(int id) = 0;
    virtual void endDialog(int result) = 0;

protected:
    ~DialogControls() = default;
};

// Called with InitDialog once the controls exist, then with Command (control id and
// notification code) for every click, selection change, Enter, Escape and close.
using DialogProc = bool (*)(DialogControls& controls, DialogMessage message, int controlId, int notification);

// Result of the modal setup dialog: the id passed to endDialog, or DialogUnavailable when no
// dialog can be shown at all (no display).
constexpr int DialogUnavailable = -1;
int runSetupDialog(DialogProc proc);

// ---- Window, display mode, GL context -------------------------------------------------------

struct Rect {
    int left, top, right, bottom;
};

// Makes the window system ready for the demo window, shown under the given class name (the
// window-manager class); false when there is no window system to use.
bool openWindowSystem(const char* className);
void closeWindowSystem(const char* className);

// Puts the display into exactly width x height for the fullscreen window (at once, or when the
// window appears, as the platform does it); false when the display has no such mode.
bool enterFullscreenMode(int width, int height);
// Gives the desktop its own mode back (at once, or as the fullscreen window goes).
void leaveFullscreenMode();
// Cursor show counter: each call moves it by one; the cursor is visible while it is >= 0.
int showCursor(bool show);

void screenSize(int& width, int& height);
// Grows a client rectangle to the outer rectangle of a window of the given style.
Rect adjustWindowRect(Rect client, bool fullscreen);

bool createWindow(const char* title, int x, int y, int outerWidth, int outerHeight, bool fullscreen);
void destroyWindow();
bool hasWindow();
// Client size; 0 x 0 while the window is minimised. False when there is no window.
bool clientSize(int& width, int& height);
void setWindowTitle(const char* text);

// OpenGL compatibility-profile context: RGBA 8-8-8-8, depth, double buffer.
bool createGLContext();
bool makeGLContextCurrent();
void deleteGLContext();
bool hasGLContext();
void* glProcAddress(const char* name);
void swapBuffers();

// ---- Messages -------------------------------------------------------------------------------

enum class MessageType { Quit, Close, KeyDown, Char, Size, Other };

// Key codes of KeyDown messages (the values of Windows' virtual keys).
namespace key {
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Home = 0x24;
constexpr int Left = 0x25;
constexpr int Right = 0x27;
}  // namespace key

struct Message {
    MessageType type = MessageType::Other;
    int code = 0;   // key code (KeyDown, see key::) or character (Char)
    int width = 0;  // Size: new client size
    int height = 0;
};

using WindowProc = void (*)(const Message& message);
void setWindowProc(WindowProc proc);

// Takes the next pending message without waiting; false when the queue is empty.
bool peekMessage(Message& message);
// A key-down of a character key queues the matching Char message.
void translateMessage(const Message& message);
// Hands window messages to the window procedure.
void dispatchMessage(const Message& message);
void postQuitMessage();

// ---- Time, message box, loading screen ------------------------------------------------------

// Milliseconds since an arbitrary start; wraps at 2^32.
uint32_t milliseconds();
void sleepMilliseconds(uint32_t ms);

// Modal warning box captioned "Error" with one OK button (Enter and Escape dismiss it); the
// text also goes to standard error, which is all there is when no box can be shown.
void showErrorMessage(const char* text);

// ---- Quit requests from outside (SIGINT, SIGTERM) -------------------------------------------

// Turns the termination signals into a quit request instead of ending the process; call once,
// first thing. The request shows as quitRequested() and as one Quit message from peekMessage.
void catchQuitSignals();
bool quitRequested();

// ---- Memory ---------------------------------------------------------------------------------

// Large blocks (decoded pictures, the track's file) go back to the system as soon as they are
// freed, so that loading on several threads peaks no higher than loading on one.
void returnLargeBlocksWhenFreed();

// ---- Files ----------------------------------------------------------------------------------

// The running program's own file, as an absolute path; empty when it cannot be told.
std::string executablePath();

// The whole content of a regular file. Anything else (missing, a directory, a FIFO, unreadable)
// reads as empty and returns false; nothing blocks.
bool readWholeFile(const char* path, std::vector<unsigned char>& bytes);
// True when the path can be opened for reading, without waiting (a FIFO with no writer opens).
bool fileOpens(const char* path);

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

void shutdown();

}  // namespace platform
