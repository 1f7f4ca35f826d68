// Pictures decoded on worker threads ahead of the GL uploads, which stay on the main thread in
// the scenes' order: while one picture is uploaded, the next ones are being decoded.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "png/pixel_memory.h"

// No picture of the demo has more than 1920 x 1080 pixels. One may have four times as many (those
// of 3840 x 2160), which bounds what decoding any file can take: 33 MB of RGBA, 11 MB of mipmaps.
constexpr uint64_t MaxPicturePixels = uint64_t{3840} * 2160;
// The largest file a picture within that budget needs: 8 bytes a pixel (16-bit RGBA stored
// without compression) is 66 MB, and the rest leaves room for its other chunks. A larger file is
// refused before it is read.
constexpr size_t MaxPictureFileBytes = size_t{72} << 20;

struct MipLevel {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<unsigned char> pixels;  // RGBA
};

struct DecodedPicture {
    platform::FileRead file = platform::FileRead::Read;  // how reading the file went
    int error = 0;  // the decoder's code (48 for a file it was not given); 0 when the pixels are there
    uint32_t width = 0;
    uint32_t height = 0;
    PixelBytes pixels;                // RGBA, bottom row first when asked for flipped
    std::vector<MipLevel> mipLevels;  // when asked for: levels 1, 2, ... down to 1 x 1
};

struct PictureRequest {
    std::string path;
    bool flip;
    bool mipmap;

    bool operator==(const PictureRequest& other) const
    {
        return flip == other.flip && mipmap == other.mipmap && path == other.path;
    }
};

// Reads and decodes a picture here and now, with its mipmap chain when asked for; a file or a
// picture beyond the bounds above is refused before its bytes or pixels take memory.
DecodedPicture decodePicture(const PictureRequest& request);

// The next level of a mipmap chain: half the size in each direction (at least 1), each texel the
// rounded mean of the 2 x 2 texels above it (of the 1 or 2 that exist along a side of 1).
MipLevel halveLevel(const unsigned char* pixels, uint32_t width, uint32_t height);

enum class DecodedTake { Taken, NotYet, NotAsked };

class PictureWorkers;

// One run's pictures decoded ahead: nothing is decoded before start, and the workers end with
// stop or with the object.
class PictureDecoding {
public:
    PictureDecoding();
    ~PictureDecoding();
    PictureDecoding(const PictureDecoding&) = delete;
    PictureDecoding& operator=(const PictureDecoding&) = delete;

    // Starts decoding the pictures in this order on one worker per core, never more than a budget
    // of bytes ahead of what has been taken (memory stays bounded). Replaces any earlier set.
    void start(std::vector<PictureRequest> requests);
    // The next picture with this path, flip and mipmap choice: waits for its worker, or decodes it
    // here when it was not asked for.
    DecodedPicture take(const PictureRequest& request);
    // Only a picture the workers decode, waiting at most this long for it to be done (it is never
    // decoded here): Taken; NotYet (it stays for a later take); NotAsked when no worker will
    // decode it.
    DecodedTake takeDecoded(const PictureRequest& request, DecodedPicture& picture, int waitMilliseconds);
    // Ends the workers (after the picture each is on); what was not taken is dropped.
    void stop();
    // Whether the pictures decode as they are taken, on the caller's thread (no workers here).
    bool decodesOnTake() const { return !workers_; }

private:
    std::unique_ptr<PictureWorkers> workers_;
};
