// Platform services that need no display: whole-file reads and the loading font's cell metrics.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/cell_font.h"
#include "tests/support/scratch_path.h"

namespace {

TEST(ReadWholeFile, OnlyARegularFileHasContentAndNothingBlocks)
{
    const std::string folder = scratchPath("read_test/");
    std::remove((folder + "fifo").c_str());
    mkdir(folder.c_str(), 0700);
    std::ofstream(folder + "three", std::ios::binary) << "abc";
    std::ofstream(folder + "empty", std::ios::binary);
    ASSERT_EQ(mkfifo((folder + "fifo").c_str(), 0600), 0);

    struct Case {
        std::string path;
        bool read;
        std::vector<unsigned char> bytes;
        bool opens;
    };
    const Case cases[] = {
        {folder + "three", true, {'a', 'b', 'c'}, true},
        {folder + "empty", true, {}, true},
        {folder + "missing", false, {}, false},
        {folder, false, {}, true},  // a directory opens but reads as nothing
        {folder + "fifo", false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<unsigned char> bytes{'x'};
        EXPECT_EQ(platform::readWholeFile(c.path.c_str(), bytes), c.read);
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(platform::fileOpens(c.path.c_str()), c.opens);
    }
    for (const char* name : {"three", "empty", "fifo"})
        std::remove((folder + name).c_str());
    rmdir(folder.c_str());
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
