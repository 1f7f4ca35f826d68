// Platform services that need no display: whole-file reads and the loading font's cell metrics.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "cell_font.h"
#include "platform.h"
#include "scratch_path.h"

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
    // A face with 2048 units per em, ascent 1854 and descent 434 (the Windows metrics of
    // Liberation Sans): a 30-pixel cell is 27 pixels per em with 25 above the baseline.
    const CellMetrics sans = cellMetrics(30, 2048, 1854, 2288);
    EXPECT_EQ(sans.pixelsPerEm, 27);
    EXPECT_EQ(sans.ascent, 25);
    for (const auto& broken : {std::vector<double>{0, 1854, 2288}, {2048, 0, 2288}, {2048, 1854, 0}, {2048, -5, -5}}) {
        const CellMetrics m = cellMetrics(30, broken[0], broken[1], broken[2]);
        EXPECT_EQ(m.pixelsPerEm, 27);
        EXPECT_EQ(m.ascent, 25);
    }
}

}  // namespace
