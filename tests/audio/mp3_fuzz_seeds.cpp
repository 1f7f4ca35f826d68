// Writes the seed corpus of the MP3 fuzzer: `mp3_fuzz_seeds mp3 <directory>`. Short libmp3lame
// streams of every MPEG version, mono and stereo, with and without the LAME/Info tag; one behind
// an ID3v2 tag, one cut off mid-frame, and one whose tag claims a million frames (hours of sound).
#include "tests/audio/mp3_fixture.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<unsigned char> tone(int sampleRate, int channels, int kbps, bool infoTag)
{
    const std::vector<Tone> chord = {{440, 0.3}, {1250, 0.1}};
    return encodeMp3(synthesize(sampleRate, size_t(sampleRate) / 10, std::vector<std::vector<Tone>>(channels, chord)),
                     sampleRate, channels, kbps, infoTag);
}

int writeSeeds(const std::string& directory)
{
    struct Format {
        int sampleRate, channels, kbps;
    };
    const Format formats[] = {{44100, 2, 128}, {48000, 1, 64}, {32000, 2, 48}, {22050, 2, 64}, {8000, 1, 32}};
    for (const Format& f : formats)
        for (bool infoTag : {false, true})
            writeFile(directory + "/lame" + std::to_string(f.sampleRate) + (f.channels == 1 ? "mono" : "stereo") +
                          (infoTag ? "-tag" : ""),
                      tone(f.sampleRate, f.channels, f.kbps, infoTag));

    const auto tagged = tone(44100, 2, 128, true);
    std::vector<unsigned char> id3 = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 20};
    id3.resize(30, 0);
    id3.insert(id3.end(), tagged.begin(), tagged.end());
    writeFile(directory + "/id3v2", id3);
    writeFile(directory + "/cut", std::vector<unsigned char>(tagged.begin(), tagged.end() - 200));

    // The Info tag's frame count (big-endian) follows its 4-byte name and 4-byte flags.
    std::vector<unsigned char> hours = tagged;
    for (size_t at = 0; at + 12 <= hours.size(); ++at)
        if (std::string(hours.begin() + at, hours.begin() + at + 4) == "Info") {
            hours[at + 9] = 0x10;  // a little over 2^20 frames
            break;
        }
    writeFile(directory + "/hours", hours);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || std::string(argv[1]) != "mp3") {
        std::fprintf(stderr, "usage: mp3_fuzz_seeds mp3 <directory>\n");
        return 2;
    }
    return writeSeeds(argv[2]);
}
