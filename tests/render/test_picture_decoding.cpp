// Pictures decoded ahead on worker threads: the same result as decoding in place, whatever order
// they are asked for in, and mipmap chains built by the box filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "render/picture_decoding.h"
#include "tests/support/rgba_png.h"
#include "tests/support/scratch_path.h"

namespace {

std::string writePicture(const std::string& name, int width, int height, int seed)
{
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<unsigned char>(i * 7 + seed * 31);
    const std::string path = scratchPath(name);
    writeRgbaPng(path, width, height, rgba);
    return path;
}

void expectSame(const DecodedPicture& a, const DecodedPicture& b)
{
    EXPECT_EQ(a.error, b.error);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.pixels, b.pixels);
    ASSERT_EQ(a.mipLevels.size(), b.mipLevels.size());
    for (size_t i = 0; i < a.mipLevels.size(); ++i)
        EXPECT_EQ(a.mipLevels[i].pixels, b.mipLevels[i].pixels) << "level " << i + 1;
}

TEST(PictureDecoding, WorkersGiveWhatDecodingInPlaceGivesInAnyOrder)
{
    std::vector<PictureRequest> requests;
    for (int i = 0; i < 9; ++i)
        requests.push_back({writePicture("ahead" + std::to_string(i), 37 + i, 20 + 3 * i, i), i % 2 == 0, i % 3 == 0});
    requests.push_back({testing::TempDir() + "orbidane-no-such-picture", true, false});

    PictureDecoding decoding;
    decoding.start(requests);
    // The last first (the workers have not reached it), then the rest; one twice (the second time
    // nothing waits for it and it is decoded in place); one that was never announced.
    std::vector<size_t> order = {9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 4};
    for (size_t index : order) {
        SCOPED_TRACE(requests[index].path);
        expectSame(decoding.take(requests[index]), decodePicture(requests[index]));
    }
    const PictureRequest unannounced{requests[0].path, !requests[0].flip, false};
    expectSame(decoding.take(unannounced), decodePicture(unannounced));
    EXPECT_EQ(decoding.take(requests[9]).error, 48);
    decoding.stop();
}

TEST(PictureDecoding, StoppingWithPicturesNotTakenEndsTheWorkers)
{
    std::vector<PictureRequest> requests;
    for (int i = 0; i < 6; ++i)
        requests.push_back({writePicture("untaken" + std::to_string(i), 64, 64, i), false, true});
    PictureDecoding decoding;
    decoding.start(requests);
    decoding.stop();
    decoding.start(requests);
    expectSame(decoding.take(requests[3]), decodePicture(requests[3]));
    decoding.stop();
}

TEST(PictureDecoding, EachRunStartsCleanBesideAnotherInTheSameProcess)
{
    // A run's pictures are its own: a second run in the process sees none of the first's, taken or
    // not, and the first's end leaves the second's workers alone.
    std::vector<PictureRequest> requests;
    for (int i = 0; i < 3; ++i)
        requests.push_back({writePicture("run" + std::to_string(i), 32, 32, i), false, false});
    auto first = std::make_unique<PictureDecoding>();
    first->start(requests);
    DecodedPicture picture;
    ASSERT_EQ(first->takeDecoded(requests[0], picture, 60000), DecodedTake::Taken);
    PictureDecoding second;
    EXPECT_EQ(second.takeDecoded(requests[1], picture, 0), DecodedTake::NotAsked);
    second.start(requests);
    first.reset();
    for (const PictureRequest& request : requests) {
        ASSERT_EQ(second.takeDecoded(request, picture, 60000), DecodedTake::Taken) << request.path;
        expectSame(picture, decodePicture(request));
    }
}

TEST(PictureDecoding, ABoundedTakeGivesOnlyWhatTheWorkersDecode)
{
    // 16 MiB pictures: the workers hold only a few of them ahead of the uploads (their budget), so
    // of four more pictures than there are workers the last is never begun before a take, however
    // long it is waited for.
    const unsigned workers = platform::usableCores();
    const std::string first = writePicture("bounded0", 2048, 2048, 5);
    std::vector<PictureRequest> requests;
    for (unsigned i = 0; i < workers + 4; ++i) {
        const std::string path = scratchPath("bounded" + std::to_string(i));
        if (i > 0)
            std::filesystem::copy_file(first, path, std::filesystem::copy_options::overwrite_existing);
        requests.push_back({path, false, false});
    }
    PictureDecoding decoding;
    decoding.start(requests);
    DecodedPicture picture;
    EXPECT_EQ(decoding.takeDecoded(requests.back(), picture, 1000), DecodedTake::NotYet);
    EXPECT_EQ(decoding.takeDecoded({requests[0].path, true, false}, picture, 0), DecodedTake::NotAsked);

    ASSERT_EQ(decoding.takeDecoded(requests[0], picture, 60000), DecodedTake::Taken);
    expectSame(picture, decodePicture(requests[0]));
    EXPECT_EQ(decoding.takeDecoded(requests[0], picture, 0), DecodedTake::NotAsked);  // taken once only
    // Each take makes room, so the rest follow and the last comes in turn.
    for (size_t i = 1; i < requests.size(); ++i)
        ASSERT_EQ(decoding.takeDecoded(requests[i], picture, 60000), DecodedTake::Taken) << i;
    EXPECT_EQ(picture.width, 2048u);
    decoding.stop();
    EXPECT_EQ(decoding.takeDecoded(requests[0], picture, 0), DecodedTake::NotAsked);
}

TEST(MipChain, BoxFilterHalvesDownToOneTexel)
{
    // 3 x 2: the odd column is left out, as the size halves to 1 x 1.
    const std::vector<unsigned char> wide = {
        0, 10, 200, 255, 4, 11, 100, 255, 99, 99, 99, 99, 8, 12, 0, 0, 1, 13, 1, 0, 99, 99, 99, 99,
    };
    const MipLevel one = halveLevel(wide.data(), 3, 2);
    EXPECT_EQ(one.width, 1u);
    EXPECT_EQ(one.height, 1u);
    EXPECT_EQ(one.pixels, (std::vector<unsigned char>{3, 12, 75, 128}));  // (sum + 2) / 4, rounded

    // A column of 1 x 4 averages pairs along its one side.
    const std::vector<unsigned char> column = {10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0, 41, 0, 0, 0};
    const MipLevel half = halveLevel(column.data(), 1, 4);
    EXPECT_EQ(half.width, 1u);
    EXPECT_EQ(half.height, 2u);
    EXPECT_EQ(half.pixels, (std::vector<unsigned char>{15, 0, 0, 0, 36, 0, 0, 0}));

    // A 1280 x 512 picture gets ten levels: 640 x 256, ..., 2 x 1 (the ninth), 1 x 1.
    const PictureRequest request{writePicture("chain", 1280, 512, 3), true, true};
    const DecodedPicture picture = decodePicture(request);
    ASSERT_EQ(picture.mipLevels.size(), 10u);
    EXPECT_EQ(picture.mipLevels[0].width, 640u);
    EXPECT_EQ(picture.mipLevels[0].height, 256u);
    EXPECT_EQ(picture.mipLevels[8].width, 2u);
    EXPECT_EQ(picture.mipLevels[8].height, 1u);
    EXPECT_EQ(picture.mipLevels[9].width, 1u);
    EXPECT_EQ(picture.mipLevels[9].height, 1u);
}

}  // namespace
