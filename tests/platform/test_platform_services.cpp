// Platform services that need no display: whole-file reads and the loading font's cell metrics.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/cell_font.h"
#include "tests/support/scratch_path.h"

namespace {

TEST(ReadWholeFile, OnlyARegularFileWithinTheLimitHasContentEachFaultIsToldAndNothingBlocks)
{
    using platform::FileRead;
    using platform::OverLimit;
    const std::string folder = scratchPath("read_test/");
    std::remove((folder + "fifo").c_str());
    mkdir(folder.c_str(), 0700);
    std::ofstream(folder + "three", std::ios::binary) << "abc";
    std::ofstream(folder + "empty", std::ios::binary);
    ASSERT_EQ(mkfifo((folder + "fifo").c_str(), 0600), 0);
    // 64 GiB that take no disk: a size that must never be taken at its word.
    std::ofstream(folder + "huge", std::ios::binary);
    ASSERT_EQ(truncate((folder + "huge").c_str(), off_t{64} << 30), 0);

    struct Case {
        std::string path;
        size_t limit;
        OverLimit overLimit;
        FileRead read;
        std::vector<unsigned char> bytes;
        bool opens;
    };
    const Case cases[] = {
        {folder + "three", 3, OverLimit::Refuse, FileRead::Read, {'a', 'b', 'c'}, true},
        {folder + "three", 2, OverLimit::Refuse, FileRead::TooLarge, {}, true},
        {folder + "three", 2, OverLimit::ReadFirstPart, FileRead::Read, {'a', 'b'}, true},
        {folder + "huge", 1 << 20, OverLimit::Refuse, FileRead::TooLarge, {}, true},
        {folder + "huge", 4, OverLimit::ReadFirstPart, FileRead::Read, {0, 0, 0, 0}, true},
        {folder + "empty", 3, OverLimit::Refuse, FileRead::Read, {}, true},
        {folder + "missing", 3, OverLimit::Refuse, FileRead::Missing, {}, false},
        {folder + "three/below", 3, OverLimit::Refuse, FileRead::Missing, {}, false},
        {folder, 3, OverLimit::Refuse, FileRead::Folder, {}, false},
        {folder + "fifo", 3, OverLimit::Refuse, FileRead::NotAFile, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
        std::vector<unsigned char> bytes{'x'};
        EXPECT_EQ(platform::readWholeFile(c.path.c_str(), c.limit, c.overLimit, bytes), c.read);
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(platform::fileOpens(c.path.c_str()), c.opens);
    }
    // Root reads every file whatever its mode: only another user meets an unreadable one.
    if (geteuid() != 0) {
        ASSERT_EQ(chmod((folder + "three").c_str(), 0), 0);
        std::vector<unsigned char> bytes;
        EXPECT_EQ(platform::readWholeFile((folder + "three").c_str(), 3, OverLimit::Refuse, bytes),
                  FileRead::Unreadable);
        EXPECT_FALSE(platform::fileOpens((folder + "three").c_str()));
    }
    for (const char* name : {"three", "empty", "fifo", "huge"})
        std::remove((folder + name).c_str());
    rmdir(folder.c_str());
}

// A process held to fewer cores than the machine has sizes its workers by them.
TEST(UsableCores, FollowTheProcessAffinity)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(platform::usableCores(), static_cast<unsigned>(CPU_COUNT(&all)));
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int core = 0; core < CPU_SETSIZE; ++core) {
        if (CPU_ISSET(core, &all)) {
            CPU_SET(core, &one);
            break;
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(platform::usableCores(), 1u);
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

TEST(CellMetrics, CellHeightSplitsByTheFontsDesignAndFallsBackWithoutIt)
{
    struct Case {
        int cell;
        double unitsPerEm, ascent, ascentPlusDescent;
        CellMetrics expected;
    };
    const Case faces[] = {
        // Liberation Sans's Windows metrics: close to the fallback's proportions by design.
        {30, 2048, 1854, 2288, {27, 25}},
        // Faces whose proportions differ from the fallback's (27 and 25, 18 and 16).
        {30, 1000, 800, 1000, {30, 24}},
        {20, 1000, 750, 1200, {17, 13}},
    };
    for (const Case& c : faces) {
        SCOPED_TRACE(testing::Message() << c.unitsPerEm << " units, cell " << c.cell);
        const CellMetrics m = cellMetrics(c.cell, c.unitsPerEm, c.ascent, c.ascentPlusDescent);
        EXPECT_EQ(m.pixelsPerEm, c.expected.pixelsPerEm);
        EXPECT_EQ(m.ascent, c.expected.ascent);
    }
    // Without usable metrics: nine tenths of the cell per em, five sixths above the baseline.
    for (const auto& broken : {std::vector<double>{0, 1854, 2288}, {2048, 0, 2288}, {2048, 1854, 0}, {2048, -5, -5}}) {
        for (const auto& [cell, pixelsPerEm, ascent] : {std::tuple{30, 27, 25}, {20, 18, 16}}) {
            const CellMetrics m = cellMetrics(cell, broken[0], broken[1], broken[2]);
            EXPECT_EQ(m.pixelsPerEm, pixelsPerEm);
            EXPECT_EQ(m.ascent, ascent);
        }
    }
}

}  // namespace
