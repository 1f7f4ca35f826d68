// What the web backend asks of the page, implemented in JavaScript (page_calls.js, linked into the
// program as a library), and what the page tells the backend. Flags are 0 or 1; texts are UTF-8.
#pragma once
#include <cstddef>

extern "C" {

// A canvas no context of an earlier run has had, for a context made before the presentation shows.
void pagePrepareCanvas();
// The presentation's canvas with a drawing buffer of this size, shown fitted to the page (or to the
// screen in fullscreen) with its aspect kept; a fresh one unless `keepCanvas` (the context on it
// was made before).
void pageOpenCanvas(int width, int height, int keepCanvas);
void pageCloseCanvas();
void pageSetCursorHidden(int hidden);
// Asks the browser to keep the screen on (1) or lets it sleep again (0).
void pageSetScreenKeptOn(int keptOn);
// Shows the text as an error in the page; the run goes on.
void pageShowError(const char* text);
// Says in the page that the run has ended.
void pageRunEnded();
// The presentation's time at the start of this frame, and whether it is held: the page's clock
// for its controls.
void pageShowTime(double seconds, int paused);

// The loading screen, drawn on a canvas of the presentation's geometry laid over it.
void pageBeginLoadingScreen(int width, int height);
// Fills [left, right) x [top, bottom) with the colour.
void pageFillRectangle(int left, int top, int right, int bottom, int red, int green, int blue);
// The text in the 30-pixel "arial" cell font, (x, y) the top left of the cell.
void pageDrawText(int x, int y, const char* text, int red, int green, int blue);
void pageHideLoadingScreen();

// Web Audio output of 16-bit interleaved PCM; 0 when the browser has none.
int pageOpenAudio(int sampleRate, int channels);
// Plays `count` bytes from `bytes` (in the program's memory) from their first sample frame.
void pagePlayAudio(const void* bytes, size_t count);
void pagePauseAudio(int paused);
void pageStopAudio();
void pageCloseAudio();

// The soundtrack the page had the browser decode before the run: its length in sample frames
// (0 when there is none), and the copy of its PCM (16-bit stereo, interleaved) into `out`, at most
// `room` bytes; returns the bytes written.
double pageDecodedSampleFrames();
size_t pageCopyDecodedPcm(unsigned char* out, size_t room);
}

// What the page tells the backend (page.js calls these through the module).
extern "C" {
// One of the keys the demo answers to, by its DOM name ("Escape", " ", "ArrowLeft", "ArrowRight",
// "Home"), as if pressed: the page's control bar, and Escape when the browser left fullscreen on
// its own (it takes that key and does not pass it on).
void backendKeyPressed(const char* name);
// The seek bar: go to demo time `seconds`, as a Seek event.
void backendSeek(double seconds);
// The answer of the page's form while the program waits at its dialog: Start (1) or Exit (0), then
// the choices, the size as its index in the form's list.
void backendDialogAnswered(int start, int musicOn, int fullscreen, int lowQuality, int sizeIndex, int gentle);
// The page's new drawing size for the canvas, where it draws at the page's own size in device
// pixels: a Resized event.
void backendCanvasResized(int width, int height);
}
