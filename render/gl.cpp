#include "render/gl.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace gl {
namespace {

template <typename Function>
Function entry(const char* name)
{
    return reinterpret_cast<Function>(platform::glProcAddress(name));
}

#define ORBIDANE_GL_NAME(wrapper, name, type, result, parameters, arguments) #name,
constexpr const char* EntryPointNames[] = {ORBIDANE_GL_ENTRY_POINTS(ORBIDANE_GL_NAME)};
#undef ORBIDANE_GL_NAME

}  // namespace

bool entryPointsAvailable()
{
    for (const char* name : EntryPointNames) {
        if (!platform::glProcAddress(name)) {
            std::fprintf(stderr, "The OpenGL driver does not offer %s\n", name);
            return false;
        }
    }
    return true;
}

#define ORBIDANE_GL_DEFINE(wrapper, name, type, result, parameters, arguments)                                         \
    result wrapper parameters                                                                                          \
    {                                                                                                                  \
        return entry<type>(#name) arguments;                                                                           \
    }
ORBIDANE_GL_ENTRY_POINTS(ORBIDANE_GL_DEFINE)
#undef ORBIDANE_GL_DEFINE

bool needsEmptyDrawAfterBind(const char* renderer)
{
    return renderer && std::strstr(renderer, "llvmpipe");
}

void bindFramebuffer(GLenum target, GLuint framebuffer)
{
    bindFramebufferOnly(target, framebuffer);
    // Mesa llvmpipe (22.x) fault: after switching between a framebuffer object and the window,
    // the next draws see gl_FragCoord.y flipped with the previous target's height. An empty
    // draw right after the bind makes the driver take the new target's orientation. The driver
    // is told by the name of the current context's renderer, asked at every bind (a few a frame)
    // so that nothing is kept from one context to the next; no other driver needs it. Only a
    // desktop context has the legacy calls for it: WebGL 2 has none, and a browser drawing with
    // llvmpipe names it too ("llvmpipe, or similar").
    if constexpr (platform::glHasLegacyDraws) {
        if (needsEmptyDrawAfterBind(reinterpret_cast<const char*>(glGetString(GL_RENDERER)))) {
            glBegin(GL_POINTS);
            glEnd();
        }
    }
}

}  // namespace gl
