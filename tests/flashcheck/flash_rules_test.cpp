#include "tools/flashcheck/flash_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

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

// Grey frames of any size, each pixel's level from its centre's place in screen pixels (1024 x 768)
// and the frame's number. Frames with the same key are the same picture, drawn once.
using Picture = std::function<uint8_t(double x, double y, long frame)>;
using FrameKey = std::function<long(long frame)>;

FlashChecker runPicture(
    const Picture& picture, int width, int height, double seconds, const FrameKey& key = [](long f) { return f; })
{
    FlashChecker checker(width, height, Fps);
    std::map<long, std::vector<uint8_t>> drawn;
    for (long f = 0; f < std::lround(seconds * Fps); ++f) {
        std::vector<uint8_t>& frame = drawn[key(f)];
        if (frame.empty()) {
            frame.resize(static_cast<size_t>(width) * height * 3);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    std::fill_n(&frame[(static_cast<size_t>(y) * width + x) * 3], 3,
                                picture((x + 0.5) * 1024 / width, (y + 0.5) * 768 / height, f));
        }
        checker.addFrame(frame.data());
    }
    return checker;
}

TEST(FlashRules, SameVerdictAtEverySize)
{
    // A rectangle strobing at 5 Hz from 1 s to 3 s, its edges half way across cells (a cell is
    // 1024 / 24 by 768 / 24 screen pixels), so that it covers the same cells at every size: over
    // 4 x 4 cells it is a quarter of a field (fails), over 5 x 3 cells not quite.
    const auto patch = [](double across, double down) {
        return [=](double x, double y, long f) -> uint8_t {
            const double column = x * 24 / 1024 - 2.5;
            const double row = y * 24 / 768 - 6.5;
            const bool inside = column >= 0 && column < across - 1 && row >= 0 && row < down - 1;
            return inside && f >= Fps && f < 3 * Fps ? strobe(5, White)(f).r : 0;
        };
    };
    const auto lit = [](long f) -> long { return f >= Fps && f < 3 * Fps && strobe(5, White)(f).r; };
    for (const auto& [picture, failing] : {std::pair{patch(4, 4), true}, std::pair{patch(5, 3), false}}) {
        const FlashChecker reference = runPicture(picture, 960, 540, 3.5, lit);
        ASSERT_EQ(reference.passes(), !failing) << flashcheck::describe(reference.failures(), Fps, 0.0);
        for (const auto& [width, height] : {std::pair{192, 108}, std::pair{480, 270}, std::pair{640, 480}}) {
            const FlashChecker checker = runPicture(picture, width, height, 3.5, lit);
            EXPECT_EQ(flashcheck::describe(checker.failures(), Fps, 0.0),
                      flashcheck::describe(reference.failures(), Fps, 0.0))
                << width << "x" << height;
        }
    }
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

TEST(FlashRules, RegularPatterns)
{
    // At 192 x 108, where a field is 64 x 36 pixels; a screen pixel is 3 / 16 of one.
    struct Case {
        const char* what;
        Picture picture;
        bool pattern;
    };
    const auto frameX = [](double x) { return static_cast<int>(x * 192 / 1024); };
    const auto frameY = [](double y) { return static_cast<int>(y * 108 / 768); };
    // Light where `part` says and dark elsewhere, the two swapping places `hertz` times a second
    // there and back.
    const auto swapping = [](double hertz, std::function<bool(double, double)> part) {
        return [=](double x, double y, long f) -> uint8_t {
            return part(x, y) != (strobe(hertz, White)(f).r != 0) ? 255 : 0;
        };
    };
    const auto stripes = [&](int side) { return [=](double x, double) { return frameX(x) / side % 2 == 1; }; };
    const auto checkers = [&](int side) {
        return [=](double x, double y) { return (frameX(x) / side + frameY(y) / side) % 2 == 1; };
    };
    const Case cases[] = {
        {"16 px stripes reversing at 5 Hz (ten swaps a second)", swapping(5, stripes(16)), true},
        {"9 px rows reversing at 5 Hz", swapping(5, [&](double, double y) { return frameY(y) / 9 % 2 == 1; }), true},
        {"16 px checkers reversing at 5 Hz (ten swaps a second)", swapping(5, checkers(16)), true},
        {"4 px checkers reversing at 5 Hz (ten swaps a second)", swapping(5, checkers(4)), true},
        {"16 px checkers reversing at 3 Hz", swapping(3, checkers(16)), false},
        {"16 px checkers reversing at 5 Hz on an eighth of a field",
         [&](double x, double y, long f) -> uint8_t {
             return frameX(x) < 16 && frameY(y) < 18 ? swapping(5, checkers(16))(x, y, f) : 0;
         },
         false},
        // The parts' light symmetric about a constant mean, as the cells see it.
        {"4 px checkers reversing smoothly at 5 Hz",
         [&](double x, double y, long f) -> uint8_t {
             const double light = 0.5 + 0.5 * std::sin(2 * M_PI * 5 * f / Fps) * (checkers(4)(x, y) ? 1 : -1);
             return static_cast<uint8_t>(
                 std::lround(255 * (light <= 0.0031308 ? 12.92 * light : 1.055 * std::pow(light, 1 / 2.4) - 0.055)));
         },
         true},
        {"16 px bars moving 4 px a frame",
         [&](double x, double, long f) -> uint8_t { return (frameX(x) + 4 * f) / 16 % 2 ? 255 : 0; }, false},
    };
    for (const Case& c : cases) {
        const FlashChecker checker = runPicture(c.picture, 192, 108, 3.0);
        EXPECT_EQ(fails(checker, Rule::Pattern), c.pattern)
            << c.what << ": " << flashcheck::describe(checker.failures(), Fps, 0.0);
        EXPECT_FALSE(fails(checker, Rule::General))
            << c.what << ": " << flashcheck::describe(checker.failures(), Fps, 0.0);
    }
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
