/*
 * Feeds PCM to libmp3lame in bounded pieces and gathers the encoded bytes in memory. The
 * constructor fixes the settings, encode appends to the stream, and finish drains the encoder and
 * overwrites the first frame with the completed Info tag. The whole stream must stay in memory
 * until then because that frame sits at its start.
 */
#include "tools/soundgen/mp3.h"

#include <lame.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "tools/soundgen/format.h"

namespace soundgen {
namespace {

// 32 MPEG-1 frames of 1152 samples; this limit is what sizes the output buffer.
constexpr int kFramesPerCall = 1152 * 32;

void check(int code, const char* what)
{
    if (code < 0)
        throw std::runtime_error(std::string("libmp3lame: ") + what + " failed with code " + std::to_string(code));
}

}  // namespace

struct Mp3Encoder::Lame {
    lame_global_flags* flags = lame_init();
    // For 36864 samples per channel this comes to 46080 + 7200 = 53280 bytes.
    std::vector<unsigned char> buffer = std::vector<unsigned char>(kFramesPerCall * 5 / 4 + 7200);  // lame's worst case
    ~Lame()
    {
        if (flags)
            lame_close(flags);
    }
};

Mp3Encoder::Mp3Encoder() : lame_(std::make_unique<Lame>())
{
    lame_global_flags* gf = lame_->flags;
    if (!gf)
        throw std::runtime_error("libmp3lame: lame_init failed");
    lame_set_num_channels(gf, 2);
    lame_set_in_samplerate(gf, kSampleRate);
    lame_set_out_samplerate(gf, kSampleRate);
    lame_set_mode(gf, JOINT_STEREO);
    lame_set_VBR(gf, vbr_off);
    lame_set_brate(gf, kMp3Kbps);
    lame_set_quality(gf, 2);
    // Reserves the frame that finish fills in.
    lame_set_bWriteVbrTag(gf, 1);
    // An automatic ID3v2 tag would come first in the stream, where finish expects the reserved
    // frame.
    lame_set_write_id3tag_automatic(gf, 0);
    check(lame_init_params(gf), "setting the encoder parameters");
}

// Defined here because unique_ptr needs the complete Lame to delete it.
Mp3Encoder::~Mp3Encoder() = default;

void Mp3Encoder::encode(const int16_t* interleaved, size_t frames)
{
    std::vector<unsigned char>& buffer = lame_->buffer;
    for (size_t done = 0; done < frames; done += kFramesPerCall) {
        const int n = static_cast<int>(std::min<size_t>(kFramesPerCall, frames - done));
        // lame's interface takes a non-const pointer but only reads the samples.
        const int bytes = lame_encode_buffer_interleaved(lame_->flags, const_cast<short*>(interleaved + 2 * done), n,
                                                         buffer.data(), static_cast<int>(buffer.size()));
        check(bytes, "encoding");
        // bytes may be 0, since lame holds samples back until it can complete a frame.
        out_.insert(out_.end(), buffer.begin(), buffer.begin() + bytes);
    }
}

std::vector<uint8_t> Mp3Encoder::finish()
{
    std::vector<unsigned char>& buffer = lame_->buffer;
    const int tail = lame_encode_flush(lame_->flags, buffer.data(), static_cast<int>(buffer.size()));
    check(tail, "flushing");
    out_.insert(out_.end(), buffer.begin(), buffer.begin() + tail);
    // The encoder reserved the first frame for the Info tag; fill it in now that the totals are known.
    const size_t tagSize = lame_get_lametag_frame(lame_->flags, buffer.data(), buffer.size());
    if (tagSize == 0 || tagSize > buffer.size() || tagSize > out_.size()) {
        throw std::runtime_error("libmp3lame: no Info tag frame was produced");
    }
    std::copy_n(buffer.begin(), tagSize, out_.begin());
    // Moves the stream out, so finish is the last call an encoder takes.
    return std::move(out_);
}

}  // namespace soundgen
