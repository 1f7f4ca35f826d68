/*
 * Pushes numbered frames through a FrameQueue whose sink is a lambda, then checks what the sink
 * saw against what the queue reports. One test runs with a sink that succeeds, the other with one
 * that fails part way. Both call finish before they read the results.
 */
#include "tools/capture/frame_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace {

Frame numbered(long index)
{
    // All 16 pixels carry the index modulo 256, so a sink can tell whether pixels and index still
    // belong together.
    return Frame{index, std::vector<unsigned char>(16, static_cast<unsigned char>(index))};
}

TEST(FrameQueue, OneWorkerTakesEveryFrameInOrderAndManyTakeEachOnce)
{
    for (const int workers : {1, 3}) {
        std::mutex mutex;
        std::vector<long> taken;
        FrameQueue queue(workers, 2, [&](const Frame& frame) {
            EXPECT_EQ(frame.pixels.front(), static_cast<unsigned char>(frame.index));
            std::lock_guard<std::mutex> lock(mutex);
            taken.push_back(frame.index);
            return std::string();
        });
        for (long k = 0; k < 200; ++k)
            ASSERT_TRUE(queue.push(numbered(k)));
        // The checks below read taken without the mutex, so no worker may still be in the sink
        // after this.
        queue.finish(false);
        EXPECT_EQ(queue.completed(), 200);
        EXPECT_TRUE(queue.error().empty());
        if (workers == 1) {
            for (long k = 0; k < 200; ++k)
                ASSERT_EQ(taken[static_cast<size_t>(k)], k);
        } else {
            std::sort(taken.begin(), taken.end());
            EXPECT_EQ(std::adjacent_find(taken.begin(), taken.end()), taken.end());
            EXPECT_EQ(taken.size(), 200u);
        }
    }
}

TEST(FrameQueue, FirstFailureRefusesFurtherFramesAndIsKept)
{
    std::atomic<long> calls{0};
    FrameQueue queue(1, 2, [&](const Frame& frame) {
        ++calls;
        // Frames 0, 1 and 2 succeed and frame 3 fails: three completed, four calls.
        return frame.index < 3 ? std::string() : "disk full at " + std::to_string(frame.index);
    });
    long pushed = 0;
    while (pushed < 1000 && queue.push(numbered(pushed)))
        ++pushed;
    queue.finish(false);
    EXPECT_LT(pushed, 1000);  // a blocked push returns once the sink has failed
    EXPECT_EQ(queue.completed(), 3);
    EXPECT_EQ(queue.error(), "disk full at 3");
    EXPECT_EQ(calls.load(), 4);  // frames waiting behind the failure go nowhere
}

}  // namespace
