// The GL layer, texture loader and two-pass draw on Mesa's software renderer.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "render/program.h"
#include "render/scaled_frame.h"
#include "render/scene.h"
#include "render/texture.h"
#include "scenes/timeline.h"
#include "tests/support/offscreen_gl.h"
#include "tests/support/rgba_png.h"
#include "tests/support/scratch_path.h"

namespace {

constexpr int Width = 64;
constexpr int Height = 48;

class GL : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(openOffscreenGL(Width, Height)); }
    static void TearDownTestSuite() { closeOffscreenGL(); }
    LoadTimes times;
};

template <typename Function>
Function entry(const char* name)
{
    return reinterpret_cast<Function>(platform::glProcAddress(name));
}

// Compiles one stage and returns its info log; fails the test when it does not compile.
std::string compileLog(GLenum type, const char* source)
{
    const GLuint shader = gl::createShader(type);
    gl::shaderSource(shader, source);
    gl::compileShader(shader);
    GLint status = 0;
    entry<PFNGLGETSHADERIVPROC>("glGetShaderiv")(shader, GL_COMPILE_STATUS, &status);
    char log[4096] = "";
    entry<PFNGLGETSHADERINFOLOGPROC>("glGetShaderInfoLog")(shader, sizeof log, nullptr, log);
    gl::deleteShader(shader);
    EXPECT_EQ(status, GL_TRUE) << log;
    return log;
}

std::string linkLog(GLuint program)
{
    GLint status = 0;
    entry<PFNGLGETPROGRAMIVPROC>("glGetProgramiv")(program, GL_LINK_STATUS, &status);
    char log[4096] = "";
    entry<PFNGLGETPROGRAMINFOLOGPROC>("glGetProgramInfoLog")(program, sizeof log, nullptr, log);
    EXPECT_EQ(status, GL_TRUE) << log;
    return log;
}

// A PNG that libpng would refuse to write: zero pixels wide, two rows of filter bytes only.
void writeZeroWidthPng(const std::string& path)
{
    std::string file("\x89PNG\r\n\x1a\n", 8);
    const auto chunk = [&file](const char* type, const std::string& data) {
        const unsigned char length[4] = {0, 0, 0, static_cast<unsigned char>(data.size())};
        file.append(reinterpret_cast<const char*>(length), 4);
        const std::string body = type + data;
        file += body;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        for (int shift = 24; shift >= 0; shift -= 8)
            file += static_cast<char>((crc >> shift) & 0xff);
    };
    chunk("IHDR", std::string("\0\0\0\0\0\0\0\x02\x08\x06\0\0\0", 13));
    unsigned char packed[64];
    uLongf packedLength = sizeof packed;
    const unsigned char rows[2] = {0, 0};
    compress(packed, &packedLength, rows, sizeof rows);
    chunk("IDAT", std::string(reinterpret_cast<const char*>(packed), packedLength));
    chunk("IEND", "");
    std::ofstream(path, std::ios::binary) << file;
}

std::vector<unsigned char> windowPixels()
{
    std::vector<unsigned char> rgba(Width * Height * 4);
    glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// The scene pass writes where each pixel lies in its target: x in red and y in green, 0 to 1 by
// the block's size, and y once more in blue, 0 to 1 by the rectangle's corners. The post pass
// shows the target, read at its own pixel's place by its block.
ScenePrograms positionPrograms()
{
    testing::internal::CaptureStdout();
    ScenePrograms programs;
    programs.scene = buildProgram(sceneVertexSource, "uniform vec4 fpar[5]; varying vec2 screen_coord;"
                                                     "void main() {"
                                                     "  gl_FragColor = vec4(gl_FragCoord.xy / fpar[3].xy,"
                                                     "                      screen_coord.y * 0.5 + 0.5, 1.0);"
                                                     "}");
    programs.post =
        buildProgram(postVertexSource, "uniform vec4 screenPar[5]; uniform sampler2D backBuffer;"
                                       "void main() {"
                                       "  gl_FragColor = texture2D(backBuffer, gl_FragCoord.xy / screenPar[3].xy);"
                                       "}");
    testing::internal::GetCapturedStdout();
    return programs;
}

// Both passes of positionPrograms into `targets`, the blocks carrying `view`.
void drawPositions(const PassTargets& targets, const ScenePrograms& programs, ViewSize view)
{
    UniformBlock fpar;
    UniformBlock screenPar;
    for (UniformBlock* block : {&fpar, &screenPar}) {
        (*block)[3].x = static_cast<float>(view.width);
        (*block)[3].y = static_cast<float>(view.height);
    }
    drawScenePasses(targets, programs, fpar, {}, screenPar, {}, 1.0f);
}

ViewSize textureSize(GLuint texture)
{
    ViewSize size;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &size.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &size.height);
    glBindTexture(GL_TEXTURE_2D, 0);
    return size;
}

std::vector<unsigned char> textureRows(GLuint texture, int width, int height)
{
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return rgba;
}

}  // namespace

TEST_F(GL, EverySceneProgramCompilesAndLinksCleanlyInBothQualities)
{
    int programs = 0;
    for (const SceneDefinition* scene : playOrder) {
        for (const ProgramSources* sources : {&scene->highQuality, &scene->lowQuality}) {
            const std::pair<const char*, const char*> pairs[] = {{postVertexSource, sources->postFragment},
                                                                 {sceneVertexSource, sources->sceneFragment}};
            for (const auto& [vertex, fragment] : pairs) {
                EXPECT_EQ(compileLog(GL_VERTEX_SHADER, vertex), "");
                EXPECT_EQ(compileLog(GL_FRAGMENT_SHADER, fragment), "");
                testing::internal::CaptureStdout();
                const GLuint program = buildProgram(vertex, fragment);
                testing::internal::GetCapturedStdout();
                ASSERT_NE(program, 0u);
                EXPECT_EQ(linkLog(program), "");
                gl::deleteProgram(program);
                ++programs;
            }
        }
    }
    EXPECT_GT(programs, 0);
}

TEST_F(GL, BuildProgramPrintsOneLinePerCallEvenForBrokenSources)
{
    testing::internal::CaptureStdout();
    const GLuint good = buildProgram(sceneVertexSource, "void main() { gl_FragColor = vec4(1.0); }");
    const GLuint broken = buildProgram(sceneVertexSource, "void main() { this is not GLSL }");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Linking shader program.\nLinking shader program.\n");
    EXPECT_NE(good, 0u);
    EXPECT_NE(broken, 0u);
    gl::deleteProgram(good);
    gl::deleteProgram(broken);
}

TEST_F(GL, ZeroSizeRenderTargetIsReportedAndGivesNoTexture)
{
    const GLuint framebuffer = createFramebuffer();
    EXPECT_NE(framebuffer, 0u);
    testing::internal::CaptureStderr();
    EXPECT_EQ(createRenderTexture(0, 0), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "glCheckFramebufferStatus: error 0x8cd6");
    glBindTexture(GL_TEXTURE_2D, 0);
    gl::bindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The two flags act apart: flip mirrors the rows, mipmap gives linear filtering over a mipmap
// chain instead of nearest texels; both textures repeat.
TEST_F(GL, MipmapAndFlipFlagsEachDoTheirOwnPart)
{
    const int width = 2;
    const int height = 3;
    std::vector<unsigned char> rgba(width * height * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<unsigned char>(10 * i + 1);
    const std::string path = scratchPath("flip.png");
    writeRgbaPng(path, width, height, rgba);
    std::vector<unsigned char> mirrored(rgba.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(&rgba[(height - 1 - y) * width * 4], width * 4, &mirrored[y * width * 4]);

    for (unsigned char mipmap : {0, 1}) {
        for (unsigned char flip : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "mipmap " << int(mipmap) << ", flip " << int(flip));
            testing::internal::CaptureStdout();
            const GLuint texture = loadTexture(path.c_str(), mipmap, flip, times);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "Reading image " + path + "\n");
            ASSERT_NE(texture, 0u);
            EXPECT_EQ(textureRows(texture, width, height), flip ? mirrored : rgba);
            glBindTexture(GL_TEXTURE_2D, texture);
            GLint minFilter = 0;
            GLint magFilter = 0;
            GLint wrapS = 0;
            GLint wrapT = 0;
            GLint level1Width = 0;
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1Width);
            EXPECT_EQ(minFilter, mipmap ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
            EXPECT_EQ(magFilter, mipmap ? GL_LINEAR : GL_NEAREST);
            EXPECT_EQ(level1Width, mipmap ? 1 : 0);  // the 2 x 3 picture's next level is 1 x 1
            EXPECT_EQ(wrapS, GL_REPEAT);
            EXPECT_EQ(wrapT, GL_REPEAT);
            glBindTexture(GL_TEXTURE_2D, 0);
            glDeleteTextures(1, &texture);
        }
    }
}

// A scene of programs and textures only, for what loading does with them.
class StillScene final : public Scene {
public:
    using Scene::Scene;
    void update(float, float, ViewSize) override {}
    long stepFrames(long first, long, double, float, FrameClock&) override { return first; }
    void draw(const PassTargets&) const override {}
    void reset() override {}
};

// A mipmapped picture the high-quality programs read only at its base level is minified without
// its mipmaps at high quality, and with them at low; a rebuild for the other quality switches
// it, and a mipmapped picture without the mark keeps its mipmaps throughout.
TEST_F(GL, BaseLevelPictureIsMinifiedWithoutMipmapsAtHighQualityOnly)
{
    const std::vector<unsigned char> rgba(4 * 4 * 4, 200);
    const std::string path = scratchPath("base_level.png");
    writeRgbaPng(path, 4, 4, rgba);
    const SceneTexture textures[] = {
        {.path = path.c_str(),
         .mipmap = true,
         .flip = false,
         .sampler = "marked",
         .unit = 0,
         .baseLevelAtHighQuality = true},
        {.path = path.c_str(), .mipmap = true, .flip = false, .sampler = "plain", .unit = 1}};
    const char* fragment = "void main() { gl_FragColor = vec4(1.0); }";
    const SceneDefinition definition = {.highQuality = {fragment, fragment},
                                        .lowQuality = {fragment, fragment},
                                        .textures = textures,
                                        .textureCount = 2};
    StillScene scene(definition);
    const auto minification = [&scene](int row) {
        GLint filter = 0;
        glBindTexture(GL_TEXTURE_2D, scene.textureHandles[row]);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        glBindTexture(GL_TEXTURE_2D, 0);
        return filter;
    };
    testing::internal::CaptureStdout();
    ASSERT_TRUE(initialiseScene(scene, false, times));
    EXPECT_EQ(minification(0), GL_LINEAR);
    EXPECT_EQ(minification(1), GL_LINEAR_MIPMAP_LINEAR);
    ASSERT_TRUE(buildScene(scene, true, times));
    EXPECT_EQ(minification(0), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(minification(1), GL_LINEAR_MIPMAP_LINEAR);
    ASSERT_TRUE(buildScene(scene, false, times));
    EXPECT_EQ(minification(0), GL_LINEAR);
    testing::internal::GetCapturedStdout();
    glDeleteTextures(2, scene.textureHandles.data());
}

TEST_F(GL, ZeroWidthPictureLoadsFlippedOrNot)
{
    const std::string path = scratchPath("zero-width.png");
    writeZeroWidthPng(path);
    testing::internal::CaptureStdout();
    for (unsigned char flip : {0, 1}) {
        const GLuint texture = loadTexture(path.c_str(), 0, flip, times);
        EXPECT_NE(texture, 0u);
        glDeleteTextures(1, &texture);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Reading image " + path + "\nReading image " + path + "\n");
}

TEST_F(GL, MissingPictureReportsCode48AndLoadingGoesOn)
{
    const std::vector<unsigned char> rgba = {10, 20, 30, 255, 40, 50, 60, 255};
    const std::string path = scratchPath("after-missing.png");
    writeRgbaPng(path, 2, 1, rgba);
    testing::internal::CaptureStdout();
    std::vector<std::string> reported;
    const PictureFailureReport report = [&](const std::string& message) { reported.push_back(message); };
    EXPECT_EQ(loadTexture("resources/no-such-picture", 0, 1, times, nullptr, report), 0u);
    const GLuint next = loadTexture(path.c_str(), 0, 1, times, nullptr, report);
    const std::string out = testing::internal::GetCapturedStdout();
    // The decoder's line, then the file and its fault; the caller gets the same text for its box.
    const std::string message = "PNG image decoder error: '48'\n'resources/no-such-picture' does not exist.\n";
    EXPECT_EQ(out, "Reading image resources/no-such-picture\n" + message + "Reading image " + path + "\n");
    EXPECT_EQ(reported, std::vector<std::string>{message});
    // The next picture loads as if nothing had failed.
    ASSERT_NE(next, 0u);
    EXPECT_EQ(textureRows(next, 2, 1), rgba);
    glDeleteTextures(1, &next);
}

// The empty draw after each bind is kept to the driver that needs it, told by its renderer
// string: this context's llvmpipe needs it, others do not.
TEST_F(GL, EmptyDrawAfterFramebufferBindsOnlyOnLlvmpipe)
{
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(gl::needsEmptyDrawAfterBind(renderer)) << renderer;
    for (const char* other : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "WebKit WebGL",
                              "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", ""})
        EXPECT_FALSE(gl::needsEmptyDrawAfterBind(other)) << other;
    EXPECT_FALSE(gl::needsEmptyDrawAfterBind(nullptr));
}

// Both passes write a gl_FragCoord.y ramp (scene pass in red, read back through the target;
// post pass in green), so each must come out upright on the window: bottom dark, top bright.
// llvmpipe flips them unless every framebuffer bind is followed by an empty draw.
TEST_F(GL, PostPassSeesTheScenePassUprightAfterFramebufferSwitches)
{
    const PassTargets targets{createSceneTarget({Width, Height})};
    ASSERT_NE(targets.scene.colorTexture, 0u);
    testing::internal::CaptureStdout();
    ScenePrograms programs;
    programs.scene = buildProgram(sceneVertexSource,
                                  "uniform vec4 fpar[5];"
                                  "void main() { gl_FragColor = vec4(gl_FragCoord.y / fpar[3].y, 0.0, 0.0, 1.0); }");
    programs.post =
        buildProgram(postVertexSource, "uniform vec4 screenPar[5]; uniform sampler2D backBuffer;"
                                       "void main() { vec2 uv = gl_FragCoord.xy / screenPar[3].xy;"
                                       "  gl_FragColor = vec4(texture2D(backBuffer, uv).r, uv.y, 0.0, 1.0); }");
    testing::internal::GetCapturedStdout();
    // Both programs read the window size from vec4 3.
    UniformBlock fpar;
    UniformBlock screenPar;
    for (UniformBlock* block : {&fpar, &screenPar}) {
        (*block)[3].x = Width;
        (*block)[3].y = Height;
    }
    std::vector<unsigned char> rgba(Width * Height * 4);
    for (int frame = 0; frame < 3; ++frame) {
        drawScenePasses(targets, programs, fpar, {}, screenPar, {}, 1.0f);
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (int channel : {0, 1}) {
            EXPECT_LT(rgba[channel], 10) << "frame " << frame << " channel " << channel;
            EXPECT_GT(rgba[(Height - 1) * Width * 4 + channel], 245) << "frame " << frame << " channel " << channel;
        }
        platform::swapBuffers();
    }
}

TEST(ScaledViewSize, EachSideRoundedAndAtLeastOnePixel)
{
    struct Case {
        ViewSize window;
        float scale;
        ViewSize view;
    };
    const Case cases[] = {
        {{800, 450}, 1.0f, {800, 450}},   {{800, 450}, 0.5f, {400, 225}}, {{801, 451}, 0.5f, {401, 226}},
        {{1920, 1080}, 0.3f, {576, 324}}, {{16384, 9}, 0.1f, {1638, 1}},  {{5, 3}, 0.1f, {1, 1}},
    };
    for (const Case& c : cases) {
        const ViewSize view = scaledViewSize(c.window, c.scale);
        EXPECT_EQ(view.width, c.view.width) << c.window.width << " x " << c.window.height << " at " << c.scale;
        EXPECT_EQ(view.height, c.view.height) << c.window.width << " x " << c.window.height << " at " << c.scale;
    }
}

// Below the window's size both passes fill targets of the scaled size (the blocks carry it), and
// the stretch spreads that picture over the whole window: each pixel of the window shows where it
// lies in it, from dark at the bottom left to bright at the top right. The targets follow the size
// from frame to frame, and the window's viewport is back afterwards.
TEST_F(GL, ScaledFrameFillsTheWindowFromTargetsOfTheScaledSize)
{
    const ScenePrograms programs = positionPrograms();
    const ViewSize window{Width, Height};
    ScaledFrame scaled(createSceneTarget(window));
    for (float scale : {0.5f, 0.25f, 0.75f}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        const ViewSize view = scaledViewSize(window, scale);
        scaled.draw(window, view, StretchFilter::Linear,
                    [&](const PassTargets& targets) { drawPositions(targets, programs, view); });
        for (GLuint texture : {scaled.targets().scene.colorTexture, scaled.targets().post.colorTexture}) {
            EXPECT_EQ(textureSize(texture).width, view.width);
            EXPECT_EQ(textureSize(texture).height, view.height);
        }
        GLint stretchFilter = 0;
        glBindTexture(GL_TEXTURE_2D, scaled.targets().post.colorTexture);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &stretchFilter);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(stretchFilter, GL_LINEAR);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], Width);
        EXPECT_EQ(viewport[3], Height);

        const std::vector<unsigned char> rgba = windowPixels();
        const auto at = [&rgba](int x, int y, int channel) { return rgba[(y * Width + x) * 4 + channel]; };
        EXPECT_LT(at(0, 0, 0), 20);
        EXPECT_LT(at(0, 0, 1), 20);
        EXPECT_GT(at(Width - 1, Height - 1, 0), 235);
        EXPECT_GT(at(Width - 1, Height - 1, 1), 235);
        EXPECT_LT(at(0, 0, 2), 20);
        EXPECT_GT(at(Width - 1, Height - 1, 2), 235);
        EXPECT_NEAR(at(Width / 2, Height / 2, 0), 128, 20);
        EXPECT_NEAR(at(Width / 2, Height / 2, 1), 128, 20);
        for (int x = 1; x < Width; ++x)
            ASSERT_GE(at(x, Height / 2, 0), at(x - 1, Height / 2, 0)) << "x " << x;
        for (int y = 1; y < Height; ++y)
            ASSERT_GE(at(Width / 2, y, 1), at(Width / 2, y - 1, 1)) << "y " << y;
        platform::swapBuffers();
    }
}

// At the window's own size nothing is in between: the same pixels as the passes drawn alone into
// the scene target and the window, and the scaled targets are left as they are.
TEST_F(GL, FrameAtTheWindowsSizeIsThePassesAlone)
{
    const RenderTarget sceneTarget = createSceneTarget({Width, Height});
    const ScenePrograms programs = positionPrograms();
    const ViewSize window{Width, Height};
    ScaledFrame scaled(sceneTarget);
    const ViewSize half = scaledViewSize(window, 0.5f);
    scaled.draw(window, half, StretchFilter::Linear,
                [&](const PassTargets& targets) { drawPositions(targets, programs, half); });
    platform::swapBuffers();

    drawPositions({sceneTarget, 0}, programs, window);
    const std::vector<unsigned char> alone = windowPixels();
    platform::swapBuffers();
    scaled.draw(window, window, StretchFilter::Linear,
                [&](const PassTargets& targets) { drawPositions(targets, programs, window); });
    EXPECT_EQ(windowPixels(), alone);
    EXPECT_EQ(textureSize(scaled.targets().post.colorTexture).width, Width / 2);
    platform::swapBuffers();
}

// Two runs in one process each draw through their own scene target: one made for a smaller
// window after the first run's changes nothing in the first run's frames.
TEST_F(GL, EachRunsFramesKeepToItsOwnSceneTarget)
{
    const ScenePrograms programs = positionPrograms();
    const ViewSize window{Width, Height};
    const auto frame = [&](ScaledFrame& scaled) {
        scaled.draw(window, window, StretchFilter::Linear,
                    [&](const PassTargets& targets) { drawPositions(targets, programs, window); });
        const std::vector<unsigned char> pixels = windowPixels();
        platform::swapBuffers();
        return pixels;
    };
    ScaledFrame first(createSceneTarget(window));
    const std::vector<unsigned char> before = frame(first);
    ScaledFrame second(createSceneTarget({Width / 2, Height / 2}));
    frame(second);
    EXPECT_EQ(frame(first), before);
}
