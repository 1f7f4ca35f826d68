#include "tools/flashcheck/flash_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using flashcheck::FlashChecker;
using flashcheck::Rule;

// At 160 x 120 a 10-degree field is 53 x 40 pixels, a quarter of it 530.
constexpr int Width = 160;
constexpr int Height = 120;
constexpr int Fps = 60;

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb Black{0, 0, 0};
constexpr Rgb White{255, 255, 255};
constexpr Rgb Red{255, 0, 0};
constexpr Rgb Green{0, 255, 0};

// A square of `side` pixels (the whole frame when 0) showing colour(frame) on grey 0.
using Colour = std::function<Rgb(long frame)>;

FlashChecker run(const Colour& colour, int side, double seconds)
{
    FlashChecker checker(Width, Height, Fps);
    std::vector<uint8_t> frame(Width * Height * 3);
    for (long f = 0; f < std::lround(seconds * Fps); ++f) {
        const Rgb c = colour(f);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                const bool inside = side == 0 || (x >= 10 && x < 10 + side && y >= 20 && y < 20 + side);
                const Rgb p = inside ? c : Black;
                uint8_t* out = &frame[(static_cast<size_t>(y) * Width + x) * 3];
                out[0] = p.r;
                out[1] = p.g;
                out[2] = p.b;
            }
        checker.addFrame(frame.data());
    }
    return checker;
}

// `hertz` full cycles a second between two colours, half of each cycle on either.
Colour strobe(double hertz, Rgb on, Rgb off = Black)
{
    return [=](long f) { return std::fmod(f * hertz / Fps, 1.0) < 0.5 ? on : off; };
}

Rgb grey(double level)
{
    const auto v = static_cast<uint8_t>(std::lround(255 * level));
    return {v, v, v};
}

bool fails(const FlashChecker& checker, Rule rule)
{
    for (const flashcheck::FailingSpan& span : checker.failures())
        if (span.rule == rule)
            return true;
    return false;
}

TEST(FlashRules, FieldIsAQuarterOfTheScreenScaledOnEachAxis)
{
    const FlashChecker checker(Width, Height, Fps);
    EXPECT_EQ(checker.fieldWidth(), 53);
    EXPECT_EQ(checker.fieldHeight(), 40);
    const FlashChecker wide(1280, 720, Fps);
    EXPECT_EQ(wide.fieldWidth(), 426);
    EXPECT_EQ(wide.fieldHeight(), 240);
    EXPECT_EQ(wide.cellWidth(), 53);
    EXPECT_EQ(wide.cellHeight(), 30);
}

TEST(FlashRules, SequencesAgainstBothRules)
{
    struct Case {
        const char* what;
        Colour colour;
        int side;
        bool general;
        bool red;
    };
    const Case cases[] = {
        {"full-frame 5 Hz black and white", strobe(5, White), 0, true, false},
        {"full-frame 4 Hz (eight transitions a second)", strobe(4, White), 0, true, false},
        {"full-frame 3 Hz (six transitions: three flashes)", strobe(3, White), 0, false, false},
        {"full-frame 2 Hz", strobe(2, White), 0, false, false},
        {"5 Hz on a patch of half a quarter of a field", strobe(5, White), 16, false, false},
        {"5 Hz on a patch of three quarters of a field", strobe(5, White), 40, true, false},
        {"saturated red 5 Hz", strobe(5, Red), 0, true, true},
        {"green 5 Hz", strobe(5, Green), 0, true, false},
        {"5 Hz between bright states (darker at 0.85)", strobe(5, White, grey(0.93)), 0, false, false},
        {"5 Hz changes below a tenth of the luminance", strobe(5, grey(0.3), grey(0.28)), 0, false, false},
        {"slow fade up and down, 1 s each way",
         [](long f) { return grey(f % 120 < 60 ? (f % 120) / 60.0 : (120 - f % 120) / 60.0); }, 0, false, false},
    };
    for (const Case& c : cases) {
        const FlashChecker checker = run(c.colour, c.side, 3.0);
        EXPECT_EQ(fails(checker, Rule::General), c.general) << c.what;
        EXPECT_EQ(fails(checker, Rule::Red), c.red) << c.what;
    }
}

TEST(FlashRules, FailingSpanCoversTheFlashingSecondsOnly)
{
    // Still for 2 s, a 5 Hz strobe from 2 s to 4 s, still again to 6 s.
    const FlashChecker checker =
        run([](long f) { return f >= 2 * Fps && f < 4 * Fps ? strobe(5, White)(f) : Black; }, 0, 6.0);
    ASSERT_EQ(checker.failures().size(), 1u);
    const flashcheck::FailingSpan& span = checker.failures().front();
    EXPECT_EQ(span.rule, Rule::General);
    EXPECT_EQ(span.mostTransitions, 10);
    EXPECT_DOUBLE_EQ(span.largestArea, 1.0);
    // Its transitions are frames 120, 126, ..., 234; the first period holding seven of them ends
    // with frame 156 (so begins with frame 97), the last begins with frame 198.
    EXPECT_EQ(flashcheck::describe(checker.failures(), Fps, 100.0),
              "general 101.617 104.300 area 1.00 transitions 10\n");
}

TEST(FlashRules, PatternMovingAcrossTheFrameIsNoFlash)
{
    // Black and white bars 12 pixels wide, moving 3 pixels a frame: every cell changes by far more
    // than the limit eight times a second, but as many fall as rise at any moment.
    FlashChecker checker(Width, Height, Fps);
    std::vector<uint8_t> frame(Width * Height * 3);
    for (long f = 0; f < 3 * Fps; ++f) {
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                std::fill_n(&frame[(static_cast<size_t>(y) * Width + x) * 3], 3, ((x + 3 * f) / 12) % 2 ? 255 : 0);
        checker.addFrame(frame.data());
    }
    EXPECT_TRUE(checker.passes()) << flashcheck::describe(checker.failures(), Fps, 0.0);
}

TEST(FlashRules, EarlierPeriodsOnlyPrepareTheState)
{
    FlashChecker checker(Width, Height, Fps, 3 * Fps);
    std::vector<uint8_t> frame(Width * Height * 3);
    for (long f = 0; f < 5 * Fps; ++f) {
        // A strobe for the first two seconds, then black.
        std::fill(frame.begin(), frame.end(), f < 2 * Fps ? strobe(5, White)(f).r : 0);
        checker.addFrame(frame.data());
    }
    EXPECT_TRUE(checker.passes());
}

}  // namespace
