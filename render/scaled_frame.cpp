/*
 * Draws a frame's passes at a size other than the window's and stretches the result over it. begin
 * picks the targets and, for a scaled frame, saves the window's viewport; the caller draws; finish
 * restores that viewport and draws the post target's texture to the window. Both must get the same
 * window and view, since each decides by comparing them whether there is anything to scale. GL
 * objects are made on first need and kept.
 */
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

// True for any difference in either side, so a view larger than the window also takes the scaled
// path.
bool below(ViewSize window, ViewSize view)
{
    return view.width != window.width || view.height != window.height;
}

// createRenderTexture leaves nearest filtering and nothing bound, so the texture is bound again to
// set the wanted filter. The corner buffer stays 0 here.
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

}  // namespace

ViewSize scaledViewSize(ViewSize window, float scale)
{
    const auto side = [scale](int length) {
        // lround rounds halves away from zero: 767 at scale 0.5 is 383.5 and gives 384. A side of
        // 3 at 0.1 rounds to 0, which max lifts to 1.
        return std::max(1, static_cast<int>(std::lround(static_cast<double>(length) * scale)));
    };
    return {side(window.width), side(window.height)};
}

void ScaledFrame::prepareTargets(ViewSize view)
{
    if (!made_) {
        targets_ = {createTarget(view, GL_NEAREST), createTarget(view, GL_LINEAR)};
        // The passes take their corner buffer from the scene target they are given, so the scaled
        // one shares the window-size target's buffer.
        targets_.scene.cornerBuffer = sceneTarget_.cornerBuffer;
        stretchProgram_ = buildProgram(stretchVertexSource, stretchFragmentSource);
        made_ = true;
    } else if (view.width != targetSize_.width || view.height != targetSize_.height) {
        resize(targets_.scene, view);
        resize(targets_.post, view);
    }
    targetSize_ = view;
}

PassTargets ScaledFrame::begin(ViewSize window, ViewSize view)
{
    if (!below(window, view))
        return {sceneTarget_, 0};
    prepareTargets(view);
    // Has to be read before the next line replaces it; finish puts it back for the stretch.
    glGetIntegerv(GL_VIEWPORT, windowViewport_);
    glViewport(0, 0, view.width, view.height);
    return {targets_.scene, targets_.post.framebuffer};
}

void ScaledFrame::finish(ViewSize window, ViewSize view, StretchFilter stretch)
{
    if (!below(window, view))
        return;
    // The post pass left its own framebuffer bound; 0 sends the stretch to the window.
    gl::bindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(windowViewport_[0], windowViewport_[1], windowViewport_[2], windowViewport_[3]);
    gl::activeTexture(GL_TEXTURE0 + StretchUnit);
    glBindTexture(GL_TEXTURE_2D, targets_.post.colorTexture);
    if (stretch == StretchFilter::EdgeAdaptive) {
        // Built on first use, so frames that never ask for this filter don't pay for compiling it.
        if (!upscaleProgram_)
            upscaleProgram_ = buildUpscaleProgram();
        drawUpscaled(upscaleProgram_, StretchUnit, view, sceneTarget_.cornerBuffer);
        return;
    }
    gl::useProgram(stretchProgram_);
    gl::uniform1i(gl::getUniformLocation(stretchProgram_, "picture"), StretchUnit);
    drawRectangle(sceneTarget_.cornerBuffer, -1.0f, -1.0f, 1.0f, 1.0f);
}
