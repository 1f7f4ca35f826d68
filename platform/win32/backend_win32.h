// What the Windows backend's files offer one another; nothing outside the backend includes this.
#pragma once
#include <windows.h>

namespace platform {

// The demo window's own device context (class style CS_OWNDC); null before the window exists.
HDC windowDeviceContext();

}  // namespace platform
