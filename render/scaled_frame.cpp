#include "render/scaled_frame.h"

#include <algorithm>
#include <cmath>

#include "render/program.h"
#include "render/render_shaders.h"
#include "render/scene.h"
#include "render/upscale.h"

namespace {

// The post pass's own unit, rebound by every post pass: the stretch borrows it without disturbing
// any unit a scene relies on.
constexpr int StretchUnit = BackBufferUnit;

bool made = false;
ScaledTargets targets;
ViewSize targetSize;
GLuint stretchProgram = 0;
GLint windowViewport[4] = {};

bool below(ViewSize window, ViewSize view)
{
    return view.width != window.width || view.height != window.height;
}

RenderTarget createTarget(ViewSize size, GLint filter)
{
    RenderTarget target;
    target.framebuffer = createFramebuffer();
    target.colorTexture = createRenderTexture(size.width, size.height);
    glBindTexture(GL_TEXTURE_2D, target.colorTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glBindTexture(GL_TEXTURE_2D, 0);
    gl::bindFramebuffer(GL_FRAMEBUFFER, 0);
    return target;
}

// The framebuffers keep their attachments; only the textures' storage changes size.
void resize(const RenderTarget& target, ViewSize size)
{
    glBindTexture(GL_TEXTURE_2D, target.colorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void prepareTargets(ViewSize view)
{
    if (!made) {
        targets = {createTarget(view, GL_NEAREST), createTarget(view, GL_LINEAR)};
        stretchProgram = buildProgram(stretchVertexSource, stretchFragmentSource);
        made = true;
    } else if (view.width != targetSize.width || view.height != targetSize.height) {
        resize(targets.scene, view);
        resize(targets.post, view);
    }
    targetSize = view;
}

}  // namespace

ViewSize scaledViewSize(ViewSize window, float scale)
{
    const auto side = [scale](int length) {
        return std::max(1, static_cast<int>(std::lround(static_cast<double>(length) * scale)));
    };
    return {side(window.width), side(window.height)};
}

const ScaledTargets& scaledTargets()
{
    return targets;
}

void beginFrameAt(ViewSize window, ViewSize view)
{
    if (!below(window, view))
        return;
    prepareTargets(view);
    directPasses({targets.scene, targets.post.framebuffer});
    glGetIntegerv(GL_VIEWPORT, windowViewport);
    glViewport(0, 0, view.width, view.height);
}

void finishFrameAt(ViewSize window, ViewSize view, StretchFilter stretch)
{
    if (!below(window, view))
        return;
    directPassesToWindow();
    gl::bindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(windowViewport[0], windowViewport[1], windowViewport[2], windowViewport[3]);
    gl::activeTexture(GL_TEXTURE0 + StretchUnit);
    glBindTexture(GL_TEXTURE_2D, targets.post.colorTexture);
    if (stretch == StretchFilter::EdgeAdaptive) {
        drawUpscaled(StretchUnit, view, sceneTarget.cornerBuffer);
        return;
    }
    gl::useProgram(stretchProgram);
    gl::uniform1i(gl::getUniformLocation(stretchProgram, "picture"), StretchUnit);
    drawRectangle(sceneTarget.cornerBuffer, -1.0f, -1.0f, 1.0f, 1.0f);
}
