/*
 * Builds test audio in two steps: sine tones are summed into interleaved 16-bit samples, which
 * LAME then encodes in memory to constant bit rate MP3. The first step's output is the second's
 * input, so both must be given the same rate and channel count. Encoder failures surface as
 * exceptions.
 */
#include "tests/audio/mp3_fixture.h"

#include <lame.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

std::vector<int16_t> synthesize(int sampleRate, size_t frames, const std::vector<std::vector<Tone>>& channels)
{
    const double twoPi = 2.0 * std::acos(-1.0);
    std::vector<int16_t> out(frames * channels.size());
    for (size_t c = 0; c < channels.size(); ++c) {
        for (size_t i = 0; i < frames; ++i) {
            double value = 0.0;
            for (const Tone& tone : channels[c])
                value += tone.amplitude * std::sin(twoPi * tone.hz * i / sampleRate);
            // The amplitudes of one channel must sum to at most 1.0, since nothing clamps before
            // the narrowing cast: 0.3 + 0.1 peaks no higher than 13107.
            out[i * channels.size() + c] = static_cast<int16_t>(std::lround(value * 32767.0));
        }
    }
    return out;
}

std::vector<unsigned char> encodeMp3(const std::vector<int16_t>& interleaved, int sampleRate, int channels, int kbps,
                                     bool infoTag)
{
    const std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), &lame_close);
    lame_global_flags* gf = lame.get();
    lame_set_in_samplerate(gf, sampleRate);
    lame_set_out_samplerate(gf, sampleRate);
    lame_set_num_channels(gf, channels);
    lame_set_mode(gf, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, infoTag ? 1 : 0);
    // An automatic ID3v2 tag would come first in the output, where the Info frame is copied over
    // the start.
    lame_set_write_id3tag_automatic(gf, 0);
    if (lame_init_params(gf) < 0)
        throw std::runtime_error("lame_init_params failed");

    const int frames = static_cast<int>(interleaved.size() / channels);
    // LAME's worst case is 1.25 bytes per sample plus 7200; the second 7200 leaves room for the
    // flush. 44100 frames get 69525 bytes.
    std::vector<unsigned char> mp3(frames + frames / 4 + 7200 * 2);
    std::vector<short> pcm(interleaved.begin(), interleaved.end());
    const int encoded =
        channels == 2
            ? lame_encode_buffer_interleaved(gf, pcm.data(), frames, mp3.data(), static_cast<int>(mp3.size()))
            : lame_encode_buffer(gf, pcm.data(), pcm.data(), frames, mp3.data(), static_cast<int>(mp3.size()));
    if (encoded < 0)
        throw std::runtime_error("lame_encode_buffer failed");
    // Appends the frames LAME still buffers; without them the end of the signal would be lost.
    const int flushed = lame_encode_flush(gf, mp3.data() + encoded, static_cast<int>(mp3.size()) - encoded);
    if (flushed < 0)
        throw std::runtime_error("lame_encode_flush failed");
    mp3.resize(static_cast<size_t>(encoded + flushed));
    if (infoTag) {
        // The encoder kept the first frame free for the tag; it is final only after the flush.
        unsigned char tag[2880];
        const size_t tagSize = lame_get_lametag_frame(gf, tag, sizeof tag);
        if (tagSize == 0 || tagSize > mp3.size())
            throw std::runtime_error("lame_get_lametag_frame failed");
        std::memcpy(mp3.data(), tag, tagSize);
    }
    return mp3;
}
