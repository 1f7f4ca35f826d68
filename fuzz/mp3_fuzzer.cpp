// Any input, taken two ways. As the bytes of a file: the frame scan and the whole decode path
// neither crash nor show undefined behaviour, the scan's length is finite, and the decoded track
// is sized by the stream's length but never longer than a run can play. As a recipe for a valid
// stream (frames of one format, maybe an ID3v2 tag before them, a LAME/Info tag in the first and
// an ID3v1 tag after them): the frame scan and libmpg123 both give the length the recipe built.
// Every decoder sees a heap block of exactly the stream's size, so that ASan catches a read one
// past its end (a vector's spare capacity would hide it).
#include "audio/mp3_frames.h"
#include "audio/music.h"
#include "platform/mp3_codec.h"

#include <sanitizer/asan_interface.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<unsigned char[]> exactCopy(const unsigned char* data, size_t size)
{
    std::unique_ptr<unsigned char[]> copy(new unsigned char[size]);
    if (size > 0)
        std::memcpy(copy.get(), data, size);
    return copy;
}

void checkFile(const unsigned char* bytes, size_t size)
{
    const double scanned = mp3::scanStreamDuration(bytes, size);
    if (!std::isfinite(scanned) || scanned < 0)
        std::abort();

    MusicTrack track;
    if (!decodeMp3(track, bytes, size) || !track.pcm || track.length < 0 || track.length > musicMaxLength)
        std::abort();
    const double wanted = std::floor(track.duration * musicBytesPerSecond);
    if (track.length != (wanted < musicMaxLength ? static_cast<int>(wanted) : musicMaxLength))
        std::abort();
    if (__asan_region_is_poisoned(track.pcm, static_cast<size_t>(track.length)))
        std::abort();  // the buffer is shorter than its length says
}

// Reads the recipe; zeros once it runs out.
struct Recipe {
    const uint8_t* data;
    size_t size;
    size_t at;

    unsigned next() { return at < size ? data[at++] : 0; }
};

struct Format {
    int version;  // header bits: 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    int rateIndex;
    int channelMode;  // 3: mono
    int sampleRate;
    int samplesPerFrame;
};

Format chooseFormat(unsigned choice)
{
    static const int versions[3] = {3, 2, 0};
    static const int mpeg1Rates[3] = {44100, 48000, 32000};
    Format format{};
    const int versionChoice = choice % 3;
    format.version = versions[versionChoice];
    format.rateIndex = (choice / 3) % 3;
    format.channelMode = (choice / 9) % 4;
    format.sampleRate = mpeg1Rates[format.rateIndex] >> versionChoice;
    format.samplesPerFrame = versionChoice == 0 ? 1152 : 576;
    return format;
}

int kilobitsPerSecond(const Format& format, int bitrateIndex)
{
    static const int mpeg1[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int mpeg2[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    return (format.version == 3 ? mpeg1 : mpeg2)[bitrateIndex];
}

// Bytes in a frame: its samples' share of the bit rate, plus the padding byte.
size_t frameLength(const Format& format, int bitrateIndex, bool padded)
{
    return static_cast<size_t>(format.samplesPerFrame / 8 * 1000 * kilobitsPerSecond(format, bitrateIndex) /
                               format.sampleRate) +
           padded;
}

// A silent frame without CRC: the header, then zeros for the side information and main data.
std::vector<unsigned char> frame(const Format& format, int bitrateIndex, bool padded)
{
    std::vector<unsigned char> bytes(frameLength(format, bitrateIndex, padded), 0);
    bytes[0] = 0xff;
    bytes[1] = static_cast<unsigned char>(0xe0 | format.version << 3 | 1 << 1 | 1);
    bytes[2] = static_cast<unsigned char>(bitrateIndex << 4 | format.rateIndex << 2 | padded << 1);
    bytes[3] = static_cast<unsigned char>(format.channelMode << 6);
    return bytes;
}

void put32(std::vector<unsigned char>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

// The first frame as LAME writes it: the Info tag with the frame count and whichever optional
// fields the recipe picks, then the LAME extension with the encoder delay and padding; at the
// recipe's bit rate, or the lowest above it whose frame holds the tag.
std::vector<unsigned char> infoFrame(const Format& format, Recipe& recipe, uint32_t frames, int delay, int padding)
{
    const unsigned fields = recipe.next() & 14;
    const size_t sideInfo =
        format.version == 3 ? (format.channelMode == 3 ? 17 : 32) : (format.channelMode == 3 ? 9 : 17);
    size_t tagEnd = 4 + sideInfo + 8 + 4;
    tagEnd += (fields & 2 ? 4 : 0) + (fields & 4 ? 100 : 0) + (fields & 8 ? 4 : 0);
    const size_t lameAt = tagEnd;
    tagEnd += 36;
    int bitrateIndex = 1 + recipe.next() % 14;
    while (bitrateIndex < 14 && frameLength(format, bitrateIndex, false) < tagEnd)
        ++bitrateIndex;
    std::vector<unsigned char> bytes = frame(format, bitrateIndex, false);
    size_t at = 4 + sideInfo;
    std::memcpy(&bytes[at], recipe.next() & 1 ? "Xing" : "Info", 4);
    put32(bytes, at + 4, 1 | fields);
    put32(bytes, at + 8, frames);
    std::memcpy(&bytes[lameAt], "LAME3.100", 9);
    const size_t trims = lameAt + 21;
    bytes[trims] = static_cast<unsigned char>(delay >> 4);
    bytes[trims + 1] = static_cast<unsigned char>((delay & 15) << 4 | padding >> 8);
    bytes[trims + 2] = static_cast<unsigned char>(padding);
    return bytes;
}

// Builds the stream and returns the samples it holds.
long long buildStream(Recipe& recipe, const Format& format, std::vector<unsigned char>& stream)
{
    const unsigned flags = recipe.next();
    if (flags & 1) {  // ID3v2 with a body of recipe bytes
        const size_t body = recipe.next() * 4;
        const unsigned char high = static_cast<unsigned char>(body >> 7), low = body & 0x7f;
        const unsigned char header[10] = {'I', 'D', '3', 4, 0, 0, 0, 0, high, low};
        stream.insert(stream.end(), header, header + 10);
        for (size_t i = 0; i < body; ++i)
            stream.push_back(static_cast<unsigned char>(recipe.next()));
    }
    // libmpg123 measures no one-frame stream (it wants the next header to confirm the first).
    const uint32_t frames = 2 + recipe.next();
    const long long samples = static_cast<long long>(frames) * format.samplesPerFrame;
    long long expected = samples;
    if (flags & 2) {
        // As an encoder writes them: the padding holds the decoder's own delay of 529 samples, and
        // the trims leave some sound.
        int delay = static_cast<int>(recipe.next() << 4 | recipe.next() >> 4);
        int padding = 529 + static_cast<int>(((recipe.next() & 15) << 8 | recipe.next()) % (4096 - 529));
        if (delay + padding >= samples) {
            delay = 0;
            padding = 529;
        }
        expected -= delay + padding;
        const auto tag = infoFrame(format, recipe, frames, delay, padding);
        stream.insert(stream.end(), tag.begin(), tag.end());
    }
    for (uint32_t i = 0; i < frames; ++i) {
        const unsigned choice = recipe.next();
        const auto bytes = frame(format, 1 + choice % 14, choice & 0x80);
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    }
    if (flags & 4) {  // ID3v1: "TAG" and 125 recipe bytes
        stream.insert(stream.end(), {'T', 'A', 'G'});
        for (int i = 0; i < 125; ++i)
            stream.push_back(static_cast<unsigned char>(recipe.next()));
    }
    return expected;
}

void checkRecipe(const uint8_t* data, size_t size)
{
    Recipe recipe{data, size, 0};
    const Format format = chooseFormat(recipe.next());
    std::vector<unsigned char> stream;
    const long long samples = buildStream(recipe, format, stream);
    const auto bytes = exactCopy(stream.data(), stream.size());
    const double expected = static_cast<double>(samples) / format.sampleRate;
    if (mp3::scanStreamDuration(bytes.get(), stream.size()) != expected ||
        mp3::streamDuration(bytes.get(), stream.size()) != expected)
        std::abort();
    checkFile(bytes.get(), stream.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    checkFile(data, size);
    checkRecipe(data, size);
    return 0;
}
