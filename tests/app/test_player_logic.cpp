// The player's logic without a display: command line, clock with pause and seek, seek keys,
// frame statistics and where the resources are found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/benchmark.h"
#include "app/clock.h"
#include "app/command_line.h"
#include "app/player.h"
#include "platform/platform.h"
#include "shell/resource_folder.h"
#include "tests/support/scratch_path.h"

namespace {

// The list comes by value so the program name can go in front, in the place of argv[0]. No null
// pointer follows the last argument; the count marks the end.
CommandLine parse(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "orbidane");
    return parseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLine, SettingsStartWithoutTheDialogFromItsOpeningState)
{
    const CommandLine none = parse({});
    EXPECT_EQ(none.action, CommandLine::Action::Run);
    EXPECT_FALSE(none.skipDialog);

    // One setting is enough to skip the dialog; those not given keep the dialog's opening state:
    // music on, windowed, full quality.
    const CommandLine size = parse({"--size", "1000x300"});
    EXPECT_TRUE(size.skipDialog);
    EXPECT_EQ(size.settings.width, 1000);
    EXPECT_EQ(size.settings.height, 300);
    EXPECT_TRUE(size.settings.musicOn);
    EXPECT_FALSE(size.settings.fullscreen);
    EXPECT_FALSE(size.settings.lowQuality);

    // No size is given here, so 800 x 450 must come from the defaults.
    const CommandLine all = parse({"--fullscreen", "--low", "--no-music", "--start", "12.5"});
    EXPECT_TRUE(all.skipDialog);
    EXPECT_EQ(all.settings.width, 800);
    EXPECT_EQ(all.settings.height, 450);
    EXPECT_TRUE(all.settings.fullscreen);
    EXPECT_TRUE(all.settings.lowQuality);
    EXPECT_FALSE(all.settings.musicOn);
    EXPECT_EQ(all.start, 12.5f);

    // The benchmark turns the music off by itself; adding --no-music to it is an error, as the
    // list of bad lines below has it.
    const CommandLine bench = parse({"--benchmark", "--low"});
    EXPECT_TRUE(bench.benchmark);
    EXPECT_FALSE(bench.settings.musicOn);

    EXPECT_EQ(parse({"--size", "2x2", "--help"}).action, CommandLine::Action::Help);
    EXPECT_EQ(parse({"--version"}).action, CommandLine::Action::Version);
}

TEST(CommandLine, EveryBadOptionOrValueIsOneLineOfReason)
{
    // Signs, leading blanks, hex, exponents, nan and inf are forms the C library's strtod takes,
    // so these cases hold the parser to plain decimal digits. Sizes beyond 32 bits must be refused
    // by their full value: 4294967616 is 2^32 + 320, which cut to 32 bits would look like a valid
    // width.
    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"},
        {"800x450"},
        {"--size"},
        {"--size", "800"},
        {"--size", "0x450"},
        {"--size", "800x450x"},
        {"--size", "16385x10"},
        {"--size", "16384x16384"},            // more pixels than any screen shows
        {"--size", "4294967297x4294967297"},  // would wrap round to 1x1 in 32 bits
        {"--size", "4294967616x4294967476"},  // to 320x180
        {"--size", "320x+180"},
        {"--size", "-320x180"},
        {"--size", " 320x180"},
        {"--start"},
        {"--start", "ten"},
        {"--start", "-1"},
        {"--start", "500.5"},
        {"--start", "nan"},
        {"--start", "0x10"},
        {"--start", "+5"},
        {"--start", "1e2"},
        {"--start", "inf"},
        {"--scale", "+0.5"},
        {"--benchmark", "--start", "3"},
        {"--benchmark", "--no-music"},
        {"--scale"},
    };
    for (const auto& arguments : bad) {
        const CommandLine line = parse(arguments);
        EXPECT_EQ(line.action, CommandLine::Action::Error) << arguments[0];
        EXPECT_FALSE(line.error.empty());
        EXPECT_EQ(line.error.find('\n'), std::string::npos);
    }
    // The upper limit belongs to the range: 500 passes where 500.5 above fails.
    EXPECT_EQ(parse({"--start", "500"}).start, 500.0f);
}

// The gentle picture is no choice of the dialog either; off unless asked for.
TEST(CommandLine, GentleGoesWithTheDialogAndIsOffByDefault)
{
    EXPECT_FALSE(parse({}).gentle);
    const CommandLine alone = parse({"--gentle"});
    EXPECT_EQ(alone.action, CommandLine::Action::Run);
    EXPECT_TRUE(alone.gentle);
    EXPECT_FALSE(alone.skipDialog);
    const CommandLine started = parse({"--gentle", "--start", "20"});
    EXPECT_TRUE(started.gentle);
    EXPECT_TRUE(started.skipDialog);
}

// The scale is no choice of the dialog: it goes with the dialog as with the other settings.
TEST(CommandLine, ScaleIsAFractionFromATenthToOneOrAuto)
{
    struct Case {
        const char* value;
        bool automatic;
        float fixed;
    };
    // Both ends of the range, 0.1 and 1, are accepted. With auto the fixed scale stays at its
    // default of 1.
    const Case good[] = {{"0.5", false, 0.5f}, {"0.1", false, 0.1f}, {"1", false, 1.0f}, {"auto", true, 1.0f}};
    for (const Case& c : good) {
        const CommandLine line = parse({"--scale", c.value});
        EXPECT_EQ(line.action, CommandLine::Action::Run) << c.value;
        EXPECT_FALSE(line.skipDialog) << c.value;
        EXPECT_EQ(line.scale.automatic, c.automatic) << c.value;
        EXPECT_EQ(line.scale.fixed, c.fixed) << c.value;
    }
    EXPECT_FALSE(parse({}).scale.automatic);
    EXPECT_EQ(parse({}).scale.fixed, 1.0f);
    // The later number must also clear the automatic flag, not just set the fixed scale.
    EXPECT_FALSE(parse({"--scale", "auto", "--scale", "0.5"}).scale.automatic) << "the last one wins";
    EXPECT_TRUE(parse({"--benchmark", "--scale", "auto"}).scale.automatic);

    // A plain number outside the range gets the "between" reason, anything that doesn't read as a
    // plain number the "needs" reason. So 1.5 is out of range, while -0.5 counts as malformed
    // because of its sign.
    const std::pair<const char*, const char*> bad[] = {
        {"0", "--scale must be between 0.1 and 1, not '0'"},
        {"1.5", "--scale must be between 0.1 and 1, not '1.5'"},
        {"0.09", "--scale must be between 0.1 and 1, not '0.09'"},
        {"-0.5", "--scale needs a number from 0.1 to 1 or auto, not '-0.5'"},
        {"fast", "--scale needs a number from 0.1 to 1 or auto, not 'fast'"},
        {"0.5x", "--scale needs a number from 0.1 to 1 or auto, not '0.5x'"},
        {"nan", "--scale needs a number from 0.1 to 1 or auto, not 'nan'"},
        {"", "--scale needs a number from 0.1 to 1 or auto, not ''"},
    };
    for (const auto& [value, reason] : bad) {
        const CommandLine line = parse({"--scale", value});
        EXPECT_EQ(line.action, CommandLine::Action::Error) << value;
        EXPECT_EQ(line.error, reason);
    }
}

// Like the scale, the stretch is no choice of the dialog.
TEST(CommandLine, StretchIsLinearUnlessEdgeIsAskedFor)
{
    EXPECT_EQ(parse({}).scale.stretch, StretchFilter::Linear);
    EXPECT_EQ(parse({"--stretch", "linear"}).scale.stretch, StretchFilter::Linear);
    const CommandLine edge = parse({"--stretch", "edge", "--scale", "0.5"});
    EXPECT_EQ(edge.action, CommandLine::Action::Run);
    EXPECT_FALSE(edge.skipDialog);
    EXPECT_EQ(edge.scale.stretch, StretchFilter::EdgeAdaptive);
    EXPECT_EQ(edge.scale.fixed, 0.5f);
    EXPECT_EQ(parse({"--stretch"}).error, "--stretch needs a value");
    EXPECT_EQ(parse({"--stretch", "sharp"}).error, "--stretch needs edge or linear, not 'sharp'");
}

TEST(PresentationClock, WithoutPauseOrSeekItIsTheDemoClock)
{
    // The clock starts 296 ms before the 32-bit tick wraps, so tick 10 lies 306 ms after the start
    // and tick 75500 lies 75796 ms after it.
    const PresentationClock clock(4294967000u);
    for (uint32_t tick : {4294967000u, 4294967295u, 10u, 75500u})
        EXPECT_EQ(clock.now(tick), demoTime(4294967000u, tick));
}

TEST(PresentationClock, PauseHoldsAndResumeGoesOnFromThere)
{
    // Time 30 belongs to tick 1000, so tick 3000 gives 32.
    PresentationClock clock(1000, 30.0f);
    EXPECT_FLOAT_EQ(clock.now(3000), 32.0f);
    clock.pause(3000);
    EXPECT_FLOAT_EQ(clock.now(90000), 32.0f);
    clock.seek(50.0f, 90000);  // a paused clock stays paused at the new time
    EXPECT_TRUE(clock.paused());
    EXPECT_FLOAT_EQ(clock.now(95000), 50.0f);
    // The 97 seconds spent paused don't count: time goes on from 50 at tick 100000, so 1500 ms
    // later it is 51.5.
    clock.resume(100000);
    EXPECT_FLOAT_EQ(clock.now(101500), 51.5f);
    // On a running clock a seek counts from its own tick: 250 ms after tick 200000 the time is
    // 0.25.
    clock.seek(0.0f, 200000);
    EXPECT_FLOAT_EQ(clock.now(200250), 0.25f);
}

TEST(DemoClock, ConvertsMillisecondsAcrossTheWrap)
{
    EXPECT_EQ(demoTime(1000, 1000 + 600000), 600.0f);
    EXPECT_GT(demoTime(0, 600001), 600.0f);
    EXPECT_EQ(demoTime(0, 18000), 18.0f);
    // 0xFFFFFF00 is 256 ms before the wrap and 0x100 is 256 ms after it, together 0x200.
    EXPECT_EQ(demoTime(0xFFFFFF00u, 0x00000100u), demoTime(0, 0x200u));
    EXPECT_FLOAT_EQ(demoTime(0xFFFFFFF0u, 1000u), 1.016f);
}

TEST(SeekKeys, TenSecondsEitherWayWithinThePresentationAndHomeToZero)
{
    struct Case {
        float t;
        platform::Key key;
        float target;
    };
    using platform::Key;
    constexpr Key Right = Key::Right, Left = Key::Left, Home = Key::Home, Space = Key::Space, Escape = Key::Escape;
    // Targets are held to 0..500: 4 - 10 gives 0, 495 + 10 gives 500, and a time already past the
    // end, 550, comes back to 500. A key that doesn't seek returns the time as it was, so
    // isSeekKey is needed to tell the two apart.
    const Case cases[] = {
        {100.0f, Right, 110.0f}, {100.0f, Left, 90.0f}, {4.0f, Left, 0.0f},    {495.0f, Right, 500.0f},
        {550.0f, Right, 500.0f}, {321.0f, Home, 0.0f},  {42.0f, Space, 42.0f}, {42.0f, Escape, 42.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(seekTarget(c.t, c.key), c.target) << c.t << " key " << static_cast<int>(c.key);
    EXPECT_TRUE(isSeekKey(Home));
    EXPECT_FALSE(isSeekKey(Space));
}

TEST(FrameStats, NearestRankMedianAnd95thPercentile)
{
    std::vector<double> times;
    for (int i = 20; i >= 1; --i)
        times.push_back(i);  // 1 .. 20 ms in reverse: the order must not matter
    // Nearest rank picks a measured value and doesn't interpolate: of 20 times the median is rank
    // 10 (0.5 x 20) and the 95th percentile rank 19 (0.95 x 20). An interpolated median would be
    // 10.5.
    const FrameStats stats = frameStats(times);
    EXPECT_EQ(stats.frames, 20);
    EXPECT_EQ(stats.medianMs, 10.0);
    EXPECT_EQ(stats.p95Ms, 19.0);
    // The rate comes from the total time, 20 frames in 210 ms or about 95 per second, not from the
    // median.
    EXPECT_DOUBLE_EQ(stats.framesPerSecond, 1000.0 * 20 / 210);
    EXPECT_EQ(frameStats({}).frames, 0);
}

TEST(ResourceFolder, WorkingDirectoryThenBesideTheProgramThenTheInstalledData)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(scratchPath("resource_search"));
    // Files left by an earlier run would be found and spoil the order below.
    fs::remove_all(root);
    const fs::path work = root / "work";
    const fs::path bin = root / "prefix" / "bin";
    const fs::path data = root / "prefix" / "share" / "orbidane";
    for (const fs::path& folder : {work / "resources", bin / "resources", data / "resources"})
        fs::create_directories(folder);
    const std::string program = (bin / "orbidane").string();
    const std::vector<std::string> files = {"resources/2a", "resources/m"};
    const auto found = [&] { return findResourceFolder(work.string(), program, files).base; };

    // Files are added from the last place searched to the first, so each new one must win over
    // those before it. The unnamed stream closes at the end of its statement, so the file is there
    // before the search.
    std::ofstream(data / "resources" / "m") << "x";
    EXPECT_EQ(fs::path(found()), data.lexically_normal());
    std::ofstream(bin / "resources" / "2a") << "x";
    EXPECT_EQ(fs::path(found()), bin);
    std::ofstream(work / "resources" / "m") << "x";  // one file is enough: the rest is reported later
    EXPECT_EQ(fs::path(found()), work);

    fs::remove_all(root);
    // With everything gone the base stays empty, but the places tried are kept so that the message
    // can name each of them.
    const ResourceSearch none = findResourceFolder(work.string(), program, files);
    EXPECT_TRUE(none.base.empty());
    ASSERT_EQ(none.searched.size(), 3u);
    const std::string message = resourcesMissingMessage(none);
    for (const std::string& folder : none.searched)
        EXPECT_NE(message.find(folder), std::string::npos) << message;
}

}  // namespace
