// What the Windows backend's files offer one another; nothing outside the backend includes this.
#pragma once
#include <windows.h>

namespace platform {

// The demo window's own device context; null while there is no window.
HDC windowDeviceContext();

// The last-moment teardown when Windows is about to end the process (console closed, logoff,
// shutdown), callable from any thread: the desktop's display mode first, then the sound.
void restoreDisplayMode();
void silenceAudioOutput();

}  // namespace platform
