// The OpenGL header as shared code sees it: OpenGL 1.1 and the extension prototypes, without
// anything of the window system.
#pragma once
#if defined(_WIN32)
// Windows' GL/gl.h otherwise pulls in all of windows.h for these two macros.
#ifndef APIENTRY
#define APIENTRY __stdcall
#endif
#ifndef WINGDIAPI
#define WINGDIAPI __declspec(dllimport)
#endif
#endif
#include <GL/gl.h>
#include <GL/glext.h>

namespace platform {
// Whether the backend's context has OpenGL's legacy drawing calls (glBegin and the like): a
// desktop compatibility profile does, WebGL 2 has none. The backend's CMake target sets it.
constexpr bool glHasLegacyDraws = ORBIDANE_GL_LEGACY_DRAWS;
}  // namespace platform
