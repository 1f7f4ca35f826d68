// The edge-adaptive stretch on Mesa's software renderer: small pictures with known edges, stretched
// four times, against what linear filtering makes of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "render/program.h"
#include "render/render_shaders.h"
#include "render/scaled_frame.h"
#include "render/scene.h"
#include "render/upscale.h"
#include "tests/support/offscreen_gl.h"

namespace {

constexpr ViewSize Source{16, 12};
constexpr ViewSize Window{64, 48};
constexpr int Unit = 3;
constexpr unsigned char Dark = 40;
constexpr unsigned char Bright = 220;

class Upscale : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(openOffscreenGL(Window.width, Window.height)); }
    static void TearDownTestSuite() { closeOffscreenGL(); }
};

// A grey picture of Source's size, Bright where `bright(x, y)` holds (texel x, y from the bottom
// left), Dark elsewhere; as the scaled post target is made: nearest filtering unless told.
using Shape = std::function<bool(int, int)>;
GLuint makePicture(const Shape& bright, std::vector<unsigned char>& grey)
{
    grey.assign(static_cast<size_t>(Source.width) * Source.height, Dark);
    std::vector<unsigned char> rgba;
    for (int y = 0; y < Source.height; ++y)
        for (int x = 0; x < Source.width; ++x) {
            const unsigned char value = bright(x, y) ? Bright : Dark;
            grey[static_cast<size_t>(y) * Source.width + x] = value;
            rgba.insert(rgba.end(), {value, value, value, 255});
        }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, Source.width, Source.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

// The window's red channel after stretching the picture on unit Unit over it.
std::vector<unsigned char> stretched(GLuint picture, StretchFilter filter)
{
    static GLuint cornerBuffer = createCornerBuffer();
    static GLuint linear = 0;
    static GLuint edge = 0;
    testing::internal::CaptureStdout();
    if (!linear) {
        linear = buildProgram(stretchVertexSource, stretchFragmentSource);
        edge = buildUpscaleProgram();
    }
    gl::bindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Window.width, Window.height);
    gl::activeTexture(GL_TEXTURE0 + Unit);
    glBindTexture(GL_TEXTURE_2D, picture);
    if (filter == StretchFilter::EdgeAdaptive) {
        drawUpscaled(edge, Unit, Source, cornerBuffer);
    } else {
        gl::useProgram(linear);
        gl::uniform1i(gl::getUniformLocation(linear, "picture"), Unit);
        drawRectangle(cornerBuffer, -1.0f, -1.0f, 1.0f, 1.0f);
    }
    testing::internal::GetCapturedStdout();
    std::vector<unsigned char> rgba(static_cast<size_t>(Window.width) * Window.height * 4);
    glReadPixels(0, 0, Window.width, Window.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    platform::swapBuffers();
    std::vector<unsigned char> red;
    for (size_t i = 0; i < rgba.size(); i += 4)
        red.push_back(rgba[i]);
    return red;
}

// Pixels that are neither side of the edge: more than a few steps from both.
int blurred(const std::vector<unsigned char>& red)
{
    return static_cast<int>(
        std::count_if(red.begin(), red.end(), [](unsigned char v) { return v > Dark + 12 && v < Bright - 12; }));
}

// How far the pixels lie from the middle grey, summed: more where an edge is steeper.
int steepness(const std::vector<unsigned char>& red)
{
    int sum = 0;
    for (unsigned char v : red)
        sum += std::abs(2 * v - (Dark + Bright));
    return sum;
}

enum class Expect {
    FewerBlurred,   // a slanted edge: its stairs smoothed along it, fewer in-between pixels
    Steeper,        // an edge along the texel grid: a little steeper across than linear filtering
    NoMoreBlurred,  // a feature as noise makes them: its flanks may be steeper, never softer
};

struct Fixture {
    const char* name;
    Shape bright;
    Expect expect;
};

const Fixture fixtures[] = {
    {"upright edge", [](int x, int) { return x >= 8; }, Expect::Steeper},
    {"level edge", [](int, int y) { return y >= 5; }, Expect::Steeper},
    {"diagonal edge", [](int x, int y) { return x > y + 2; }, Expect::FewerBlurred},
    {"shallow slope", [](int x, int y) { return 3 * y > x + 9; }, Expect::FewerBlurred},
    {"one-texel line", [](int x, int) { return x == 7; }, Expect::NoMoreBlurred},
    {"dot", [](int x, int y) { return x == 6 && y == 5; }, Expect::NoMoreBlurred},
};

}  // namespace

TEST_F(Upscale, ProgramCompilesCleanly)
{
    testing::internal::CaptureStdout();
    const GLuint program = buildProgram(stretchVertexSource, upscaleFragmentSource);
    testing::internal::GetCapturedStdout();
    GLint status = 0;
    reinterpret_cast<PFNGLGETPROGRAMIVPROC>(platform::glProcAddress("glGetProgramiv"))(program, GL_LINK_STATUS,
                                                                                       &status);
    EXPECT_EQ(status, GL_TRUE);
    gl::deleteProgram(program);
}

// Every window pixel stays within the range of the four source texels around its place (no
// ringing, no halo); slanted edges come out with fewer in-between pixels than linear filtering
// gives and edges along the grid steeper; a line or a dot with no more; a flat picture stays
// exactly flat; and the picture's own filtering is left as it was.
TEST_F(Upscale, EdgesStaySharpWithinTheirNeighbourhood)
{
    for (const Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        std::vector<unsigned char> grey;
        const GLuint picture = makePicture(fixture.bright, grey);
        const std::vector<unsigned char> edge = stretched(picture, StretchFilter::EdgeAdaptive);
        const std::vector<unsigned char> linear = stretched(picture, StretchFilter::Linear);
        GLint filter = 0;
        glBindTexture(GL_TEXTURE_2D, picture);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
        EXPECT_EQ(filter, GL_LINEAR);

        const auto texel = [&grey](int x, int y) {
            return grey[static_cast<size_t>(std::clamp(y, 0, Source.height - 1)) * Source.width +
                        std::clamp(x, 0, Source.width - 1)];
        };
        for (int y = 0; y < Window.height; ++y)
            for (int x = 0; x < Window.width; ++x) {
                // The texel at or below-left of the pixel's centre, as the stretch sees it.
                const int sx = static_cast<int>(std::floor((x + 0.5) * Source.width / Window.width - 0.5));
                const int sy = static_cast<int>(std::floor((y + 0.5) * Source.height / Window.height - 0.5));
                const int low = std::min({texel(sx, sy), texel(sx + 1, sy), texel(sx, sy + 1), texel(sx + 1, sy + 1)});
                const int high = std::max({texel(sx, sy), texel(sx + 1, sy), texel(sx, sy + 1), texel(sx + 1, sy + 1)});
                const int value = edge[static_cast<size_t>(y) * Window.width + x];
                ASSERT_GE(value, low) << "pixel " << x << ", " << y;
                ASSERT_LE(value, high) << "pixel " << x << ", " << y;
            }
        switch (fixture.expect) {
        case Expect::FewerBlurred:
            EXPECT_LT(blurred(edge), blurred(linear));
            break;
        case Expect::Steeper:
            EXPECT_LE(blurred(edge), blurred(linear));
            EXPECT_GT(steepness(edge), steepness(linear));
            break;
        case Expect::NoMoreBlurred:
            EXPECT_LE(blurred(edge), blurred(linear));
            break;
        }
        glDeleteTextures(1, &picture);
    }

    std::vector<unsigned char> grey;
    const GLuint flat = makePicture([](int, int) { return false; }, grey);
    const std::vector<unsigned char> edge = stretched(flat, StretchFilter::EdgeAdaptive);
    EXPECT_TRUE(std::all_of(edge.begin(), edge.end(), [](unsigned char v) { return v == Dark; }));
    glDeleteTextures(1, &flat);
}
