#include "audio/mp3_frames.h"

#include <cstdint>
#include <cstring>

namespace mp3 {
namespace {

struct FrameHeader {
    size_t length;          // bytes, header included
    size_t smallestLength;  // of a frame of this version and rate: the lowest bit rate, no padding
    int samplesPerFrame;
    int sampleRate;
    size_t sideInfoOffset;  // where the Xing/Info tag would start: header plus side information
};

// A Layer III frame header at p (4 bytes available), or false.
bool readHeader(const unsigned char* p, FrameHeader& header)
{
    if (p[0] != 0xff || (p[1] & 0xe0) != 0xe0)
        return false;
    const int version = (p[1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int layer = (p[1] >> 1) & 3;    // 1: Layer III
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;
    static const int mpeg1Kbps[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int mpeg2Kbps[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int mpeg1Rates[3] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const int kbps = (mpeg1 ? mpeg1Kbps : mpeg2Kbps)[bitrateIndex];
    header.sampleRate = mpeg1Rates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    header.samplesPerFrame = mpeg1 ? 1152 : 576;
    const int padding = (p[2] >> 1) & 1;
    const int bytesPerKbps = mpeg1 ? 144000 : 72000;
    header.length = static_cast<size_t>(bytesPerKbps * kbps / header.sampleRate + padding);
    header.smallestLength = static_cast<size_t>(bytesPerKbps * (mpeg1 ? mpeg1Kbps : mpeg2Kbps)[1] / header.sampleRate);
    const bool mono = (p[3] >> 6) == 3;
    header.sideInfoOffset = 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
    return true;
}

uint32_t bigEndian32(const unsigned char* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Past an ID3v2 tag at the start, if there is one.
size_t firstFrameSearchStart(const unsigned char* bytes, size_t count)
{
    if (count < 10 || std::memcmp(bytes, "ID3", 3) != 0)
        return 0;
    const size_t size = size_t{bytes[6] & 0x7fu} << 21 | size_t{bytes[7] & 0x7fu} << 14 |
                        size_t{bytes[8] & 0x7fu} << 7 | (bytes[9] & 0x7fu);
    const size_t footer = (bytes[5] & 0x10) ? 10 : 0;
    return 10 + size + footer;
}

// Where the frames end: before an ID3v1 tag, whose 128 bytes of text may hold what looks like a
// frame header. Such a tag lies behind the frames, so "TAG" inside the ID3v2 tag before them
// (from `framesStart` on) is the ID3v2 tag's own text.
size_t framesEnd(const unsigned char* bytes, size_t count, size_t framesStart)
{
    return count >= 128 && count - 128 >= framesStart && std::memcmp(bytes + count - 128, "TAG", 3) == 0 ? count - 128
                                                                                                         : count;
}

// The first whole frame at or after offset (moved to it); false when none is found before a
// cut-off one or the end.
bool findFirstFrame(const unsigned char* bytes, size_t count, size_t& offset, FrameHeader& header)
{
    for (; offset + 4 <= count; ++offset) {
        if (readHeader(bytes + offset, header))
            return offset + header.length <= count;  // a cut-off frame holds no whole frame of sound
    }
    return false;
}

// The flags and frame count of a Xing/Info tag in the frame at p, `available` bytes on; false
// without a count.
bool readFrameCount(const unsigned char* p, size_t available, const FrameHeader& header, uint32_t& flags,
                    uint32_t& frames)
{
    const size_t at = header.sideInfoOffset;
    if (available < at + 12 || (std::memcmp(p + at, "Xing", 4) != 0 && std::memcmp(p + at, "Info", 4) != 0))
        return false;
    flags = bigEndian32(p + at + 4);
    frames = bigEndian32(p + at + 8);
    return flags & 1;  // without a count the frames have to be walked
}

// The audio samples a Xing/Info tag in the whole frame at p declares, less the gapless trims;
// false without one.
bool readInfoTag(const unsigned char* p, const FrameHeader& header, long long& samples)
{
    uint32_t flags = 0;
    uint32_t frames = 0;
    if (header.length < header.sideInfoOffset + 12 || !readFrameCount(p, header.length, header, flags, frames))
        return false;
    size_t at = header.sideInfoOffset + 12;
    if (flags & 2)
        at += 4;  // byte count
    if (flags & 4)
        at += 100;  // seek table
    if (flags & 8)
        at += 4;  // quality
    samples = static_cast<long long>(frames) * header.samplesPerFrame;
    // The LAME extension: encoder name (9), revision (1), low-pass (1), replay gain (8), flags (1),
    // bit rate (1), then the delay and padding as two 12-bit numbers.
    const size_t trims = at + 21;
    if (trims + 3 <= header.length && std::memcmp(p + at, "LAME", 4) == 0) {
        const long long delay = (p[trims] << 4) | (p[trims + 1] >> 4);
        const long long padding = ((p[trims + 1] & 0x0f) << 8) | p[trims + 2];
        if (delay + padding < samples)
            samples -= delay + padding;
    }
    return true;
}

}  // namespace

double scanStreamDuration(const unsigned char* bytes, size_t count)
{
    size_t offset = firstFrameSearchStart(bytes, count);
    count = framesEnd(bytes, count, offset);
    FrameHeader first;
    if (!findFirstFrame(bytes, count, offset, first))
        return 0.0;
    const int sampleRate = first.sampleRate;
    long long samples = 0;
    if (readInfoTag(bytes + offset, first, samples))
        return static_cast<double>(samples) / sampleRate;
    while (offset + 4 <= count) {
        FrameHeader header;
        if (!readHeader(bytes + offset, header)) {
            ++offset;  // resynchronise on the next possible header
            continue;
        }
        if (offset + header.length > count)
            break;  // a cut-off last frame holds no whole frame of sound
        // Frames of another rate are stray bytes that happen to look like a header.
        if (header.sampleRate == sampleRate)
            samples += header.samplesPerFrame;
        offset += header.sampleRate == sampleRate ? header.length : 1;
    }
    return static_cast<double>(samples) / sampleRate;
}

std::vector<size_t> damagedInfoTags(const unsigned char* bytes, size_t count, uint32_t& claimed)
{
    std::vector<size_t> tags;
    claimed = 0;
    for (size_t offset = 0; offset + 4 <= count; ++offset) {
        FrameHeader header;
        uint32_t tagFlags = 0;
        uint32_t frames = 0;
        if (!readHeader(bytes + offset, header) ||
            !readFrameCount(bytes + offset, count - offset, header, tagFlags, frames))
            continue;
        // Measured from the tagged frame itself, as encoders differ on whether they count it.
        const bool tooMany = static_cast<unsigned long long>(frames) * header.smallestLength > count - offset;
        if (tooMany || (tagFlags & ~0xfu) != 0) {
            tags.push_back(offset + header.sideInfoOffset);
            claimed = tooMany && frames > claimed ? frames : claimed;
        }
    }
    return tags;
}

}  // namespace mp3
