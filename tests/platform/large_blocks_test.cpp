// Large blocks of decoded pixels on Linux: mapped on 2 MiB boundaries, usable to their last byte,
// and unmapped whole when freed.
#include "platform/large_blocks.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstdint>

namespace {

constexpr size_t hugePage = size_t(2) << 20;
constexpr size_t smallPage = 4096;

TEST(LargeBlocks, LargeBlocksAreAlignedUsableAndReturnedWhole)
{
    for (size_t bytes : {size_t(1) << 20, (size_t(1) << 20) + 1, 5 * hugePage - smallPage, 5 * hugePage + 1}) {
        auto* block = static_cast<unsigned char*>(platform::allocateLargeBlock(bytes));
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % hugePage) << bytes;
        block[0] = 1;
        block[bytes - 1] = 1;
        platform::freeLargeBlock(block, bytes);
        // msync fails with ENOMEM on a page that is not mapped.
        const size_t mapped = (bytes + hugePage - 1) / hugePage * hugePage;
        for (size_t offset = 0; offset < mapped; offset += smallPage) {
            errno = 0;
            ASSERT_EQ(-1, msync(block + offset, smallPage, MS_ASYNC)) << bytes << " bytes, offset " << offset;
            ASSERT_EQ(ENOMEM, errno) << bytes << " bytes, offset " << offset;
        }
    }
}

}  // namespace
