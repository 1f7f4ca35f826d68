// What the Linux backend's files offer one another; nothing outside the backend includes this.
#pragma once

namespace platform {

// SDL's own message box: the fallback when GTK cannot open the display. False when it could not
// be shown (SDL's X11 box needs the X core fonts).
bool showSdlMessageBox(const char* title, const char* text);

}  // namespace platform
