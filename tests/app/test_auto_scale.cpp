// The automatic render scale as a pure function of frame times: frames are simulated from a cost
// model (a fixed part plus a part that goes with the pixel count) with a steady jitter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/auto_scale.h"

namespace {

constexpr double Target = 1.0 / AutoScale::TargetFramesPerSecond;

// A scene's frame time in seconds at a scale: `fixed` plus `full` (the time at scale 1) shrinking
// with the pixel count.
struct Cost {
    double full;
    double fixed = 0.004;
    double at(float scale) const { return fixed + full * scale * scale; }
};

// Jitter of +-15 % that repeats every seven frames, and every 23rd frame three times as long (a
// busy machine).
double jittered(double seconds, int frame)
{
    const double wobble = 1.0 + 0.05 * (frame % 7 - 3);
    return seconds * wobble * (frame % 23 == 22 ? 3.0 : 1.0);
}

// Plays `seconds` of frames of `scene`; the scale of every frame, in order.
std::vector<float> play(AutoScale& automatic, int scene, const Cost& cost, double seconds)
{
    std::vector<float> scales;
    double elapsed = 0.0;
    for (int frame = 0; elapsed < seconds; ++frame) {
        const float scale = automatic.enter(scene);
        scales.push_back(scale);
        const double took = jittered(cost.at(scale), frame);
        automatic.frameTook(took);
        elapsed += took;
    }
    return scales;
}

int changes(const std::vector<float>& scales)
{
    int count = 0;
    for (size_t i = 1; i < scales.size(); ++i)
        count += scales[i] != scales[i - 1];
    return count;
}

}  // namespace

// From slow to fast: the scene costs of the software renderer at 800 x 450 and beyond.
TEST(AutoScale, SettlesOnTheLargestTwentiethThatHolds30FramesPerSecond)
{
    for (double full : {2.0, 0.47, 0.185, 0.052, 0.036, 0.02, 0.001}) {
        SCOPED_TRACE(testing::Message() << "frame time at scale 1: " << full);
        const Cost cost{full};
        AutoScale automatic(1);
        EXPECT_FALSE(automatic.settled());
        const std::vector<float> scales = play(automatic, 0, cost, 60.0);
        EXPECT_TRUE(automatic.settled());
        const float settled = scales.back();
        EXPECT_EQ(scales.front(), 1.0f);
        EXPECT_LE(changes(scales), 2);
        // Settled within the first ten seconds, and it stays.
        const size_t tenSeconds = static_cast<size_t>(10.0 / cost.at(settled));
        ASSERT_LT(tenSeconds, scales.size());
        for (size_t i = scales.size() - tenSeconds; i < scales.size(); ++i)
            ASSERT_EQ(scales[i], settled) << "frame " << i;
        EXPECT_LE(cost.at(settled), Target);
        // Two twentieths more would not hold (the model's own answer lies in between).
        if (settled <= 0.9f) {
            EXPECT_GT(cost.at(settled + 0.1f), Target);
        }
        if (cost.at(1.0f) <= Target / 1.2) {
            EXPECT_EQ(settled, 1.0f);
        }
        for (float scale : scales) {
            EXPECT_LE(scale, 1.0f);
            EXPECT_GE(scale, 0.1f);
        }
    }
}

// A machine whose speed changes every second, so that a second's frames land on either side of
// the target: the scale changes a few times at most and never comes back to one that proved too
// slow.
TEST(AutoScale, DoesNotOscillateAroundTheTarget)
{
    AutoScale automatic(1);
    std::vector<float> scales;
    double elapsed = 0.0;
    for (int frame = 0; elapsed < 120.0; ++frame) {
        const float scale = automatic.enter(0);
        scales.push_back(scale);
        // 25 and 40 fps at scale 1, by turns.
        const bool slow = static_cast<int>(elapsed) % 2 == 0;
        const double took = (slow ? 0.040 : 0.025) * (0.5 + 0.5 * scale * scale);
        automatic.frameTook(took);
        elapsed += took;
    }
    EXPECT_LE(changes(scales), AutoScale::MaxChangesPerScene);
    float tooSlow = 2.0f;  // the smallest scale left downwards so far
    for (size_t i = 1; i < scales.size(); ++i) {
        if (scales[i] < scales[i - 1])
            tooSlow = std::min(tooSlow, scales[i - 1]);
        ASSERT_LT(scales[i], tooSlow) << "frame " << i;
    }
}

TEST(AutoScale, OneLongFrameAmongFastOnesLeavesTheScale)
{
    AutoScale automatic(1);
    automatic.enter(0);
    automatic.frameTook(2.5);  // the driver compiling a shader on its first use
    for (int frame = 0; frame < 120; ++frame)
        automatic.frameTook(0.010);
    EXPECT_EQ(automatic.enter(0), 1.0f);
}

TEST(AutoScale, EachSceneComesBackAtItsOwnScaleAtOnce)
{
    AutoScale automatic(3);
    const std::vector<float> slow = play(automatic, 0, Cost{0.3}, 20.0);
    ASSERT_LT(slow.back(), 0.5f);
    automatic.enter(1);
    EXPECT_FALSE(automatic.settled()) << "a scene not played yet";
    const std::vector<float> fast = play(automatic, 1, Cost{0.01}, 20.0);
    EXPECT_EQ(fast.front(), 1.0f) << "a new scene starts at 1";
    EXPECT_EQ(fast.back(), 1.0f);
    const std::vector<float> middling = play(automatic, 2, Cost{0.06}, 20.0);
    ASSERT_LT(middling.back(), 1.0f);
    EXPECT_EQ(automatic.enter(0), slow.back());
    EXPECT_EQ(automatic.enter(2), middling.back());
    EXPECT_EQ(automatic.enter(1), 1.0f);
    // Frames of another scene are no measure of this one: back in it, nothing moves before a second
    // of its own frames is in.
    play(automatic, 1, Cost{0.01}, 0.9);
    automatic.enter(0);
    automatic.frameTook(0.5);
    EXPECT_EQ(automatic.enter(0), slow.back());
}

TEST(AutoScale, AtTheSmallestScaleItStaysThere)
{
    AutoScale automatic(1);
    const std::vector<float> scales = play(automatic, 0, Cost{60.0, 0.05}, 300.0);
    EXPECT_EQ(scales.back(), 0.1f);
    EXPECT_LE(changes(scales), AutoScale::MaxChangesPerScene);
    EXPECT_TRUE(automatic.settled());
}
