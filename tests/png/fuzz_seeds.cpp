// Writes the seed corpus of a fuzzer: `png_fuzz_seeds inflate|png <directory>`.
// inflate: zlib streams of small text, random and repetitive data at several levels and every
// strategy. png: libpng files of every colour type and depth, plain and Adam7, with tRNS.
#include "tests/png/oracle/png_oracle.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

namespace {

void writeFile(const std::string& path, const Bytes& bytes)
{
    // Binary mode keeps bytes that look like newlines from being translated on some platforms.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

int writeInflateSeeds(const std::string& directory)
{
    // The fixed seed repeats the same sequence on every run, as the standard defines what mt19937
    // yields.
    std::mt19937 rng(7);
    Bytes text, noise(400), runs;
    const char* words[] = {"light ", "tunnel ", "fractal ", "of ", "the ", "demo\n"};
    // Whole words are added, so the text ends up 2000 to 2007 bytes long.
    while (text.size() < 2000) {
        const std::string word = words[rng() % 6];
        text.insert(text.end(), word.begin(), word.end());
    }
    for (auto& byte : noise)
        byte = static_cast<unsigned char>(rng());
    // Adds runs of 1 to 60 equal bytes, drawn from four values, so neighbouring runs can merge
    // into longer ones.
    while (runs.size() < 2000)
        runs.insert(runs.end(), 1 + rng() % 60, static_cast<unsigned char>(rng() % 4));
    const Bytes* inputs[] = {&text, &noise, &runs};
    int count = 0;
    // 3 inputs, 4 levels and 5 strategies make 60 files, zlib0 to zlib59.
    for (const Bytes* input : inputs)
        for (int level : {0, 1, 6, 9})
            for (int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED})
                writeFile(directory + "/zlib" + std::to_string(count++), compressWithZlib(*input, level, strategy));
    writeFile(directory + "/empty", compressWithZlib({}, 6, Z_DEFAULT_STRATEGY));
    return 0;
}

int writePngSeeds(const std::string& directory)
{
    std::mt19937 rng(11);
    const int formats[][2] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                              {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    int count = 0;
    for (auto [colourType, depth] : formats)
        for (bool interlaced : {false, true}) {
            PngContent content;
            content.width = 7;
            content.height = 5;
            content.colourType = colourType;
            content.bitDepth = depth;
            content.interlaced = interlaced;
            const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
            // Rounds a row up to whole bytes before multiplying by the height: 7 grey pixels of 4
            // bits are 28 bits, so 4 bytes a row and 20 in all.
            content.rows.resize((content.width * channels * depth + 7) / 8 * content.height);
            // Smooth rows so that every filter type gets picked somewhere.
            for (size_t i = 0; i < content.rows.size(); ++i)
                content.rows[i] = static_cast<unsigned char>(i * 3 + rng() % 8);
            if (colourType == 3) {
                // Three bytes for each index the depth can express, so no pixel points past the
                // palette: depth 2 gives 4 entries, 12 bytes.
                content.palette.assign(3 << depth, 0);
                for (auto& byte : content.palette)
                    byte = static_cast<unsigned char>(rng());
                // Covers the first half of the palette, 2 of 4 entries at depth 2; PNG treats
                // entries without an alpha value as opaque.
                content.paletteAlpha.assign(size_t(1) << (depth - 1), 128);
            } else if (colourType == 0 || colourType == 2) {
                // Types 4 and 6 get neither form of tRNS, since PNG forbids the chunk where pixels
                // carry their own alpha.
                content.hasColourKey = true;
                content.keyRed = content.keyGreen = content.keyBlue = 1;
            }
            writeFile(directory + "/png" + std::to_string(count++), writePngWithLibpng(content));
        }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // With a wrong argument count kind matches neither mode, so argv[2] is read only when it
    // exists.
    const std::string kind = argc == 3 ? argv[1] : "";
    if (kind == "inflate")
        return writeInflateSeeds(argv[2]);
    if (kind == "png")
        return writePngSeeds(argv[2]);
    std::fprintf(stderr, "usage: png_fuzz_seeds inflate|png <directory>\n");
    return 2;
}
