// orbidane-soundgen: composes, renders and encodes the soundtrack, and reports its levels.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tools/soundgen/composition.h"
#include "tools/soundgen/format.h"
#include "tools/soundgen/levels.h"
#include "tools/soundgen/mp3.h"
#include "tools/soundgen/render.h"

namespace {

using namespace soundgen;

// The optional header goes out ahead of the data, so a caller can pass a large sample buffer
// without first copying it behind its header.
void writeFile(const std::string& path, const void* data, size_t size, const void* header = nullptr,
               size_t headerSize = 0)
{
    // Written beside the target and renamed, so a failed run never leaves a truncated file.
    const std::string temp = path + ".part";
    {
        // The inner block closes the stream, and so flushes it, before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (headerSize)
            out.write(static_cast<const char*>(header), static_cast<std::streamsize>(headerSize));
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        // A failed open leaves the stream in a failed state, so this test covers that too.
        if (!out)
            throw std::runtime_error("cannot write " + temp + ": " + std::strerror(errno));
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        throw std::runtime_error("cannot rename " + temp + " to " + path + ": " + std::strerror(errno));
    }
}

// Appends x least significant byte first, as RIFF expects: 0x01020304 becomes 04 03 02 01.
void put32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

void writeWav(const std::string& path, const std::vector<int16_t>& pcm)
{
    const auto dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::vector<uint8_t> h;
    // Copies exactly four characters and no terminator, so s must have at least four.
    const auto tag = [&h](const char* s) { h.insert(h.end(), s, s + 4); };
    tag("RIFF");
    // The RIFF size counts what follows this field: the other 36 of the 44 header bytes, then the
    // samples.
    put32(h, 36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(h, 16);
    // Packs two 16-bit fields into one word; the low half lands first, giving the bytes 01 00 02
    // 00.
    put32(h, 1 | (2u << 16));  // PCM, 2 channels
    put32(h, kSampleRate);
    put32(h, kSampleRate * 4);
    put32(h, 4 | (16u << 16));  // block align 4, 16 bits
    tag("data");
    put32(h, dataBytes);
    writeFile(path, pcm.data(), dataBytes, h.data(), h.size());
}

void report(const Composition& piece, const std::vector<int16_t>& pcm)
{
    std::printf("%-8s %8s %8s %9s %9s\n", "section", "start", "end", "RMS dBFS", "peak dBFS");
    const size_t frames = pcm.size() / 2;
    auto line = [&](const std::string& name, double start, double end) {
        // Clamping to the rendered length keeps the measured range inside pcm when a section is
        // timed to end after it.
        const auto a = std::min(frames, static_cast<size_t>(start * kSampleRate));
        const auto b = std::min(frames, static_cast<size_t>(end * kSampleRate));
        const Levels lv = measureLevels(pcm.data() + 2 * a, b - a);
        std::printf("%-8s %8.2f %8.2f %9.1f %9.1f\n", name.c_str(), start, end, lv.rmsDb, lv.peakDb);
    };
    for (const Section& s : piece.sections)
        line(s.name, s.start, s.end);
    // Needs at least one section; the row covers what rings on after the last one ends.
    line("tail", piece.sections.back().end, piece.length);
    line("whole", 0.0, piece.length);
    const Levels all = measureLevels(pcm.data(), frames);
    std::printf("DC offset: left %.2e, right %.2e of full scale\n", all.dcLeft, all.dcRight);
}

double secondsSince(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

struct Rendered {
    std::vector<int16_t> pcm;
    std::vector<uint8_t> mp3;
    // Wall time until the last block was rendered, without the wait for the encoder to catch up.
    double synthesisSeconds;
};

// Synthesis runs on this thread while a second one encodes each finished block,
// so the two halves of the work share the machine's two cores.
Rendered renderAndEncode(const Score& score)
{
    const auto start = std::chrono::steady_clock::now();
    // The buffer has its full size from the start and never reallocates, so the worker can read
    // finished frames while this thread writes later ones.
    Rendered out{std::vector<int16_t>(static_cast<size_t>(score.frames) * 2), {}, 0.0};
    Mp3Encoder encoder;
    std::mutex mutex;
    std::condition_variable wake;
    // Count of final frames at the start of out.pcm; the mutex guards it together with finished.
    int64_t ready = 0;
    bool finished = false;
    // Written by the worker and read only after the join, so it needs no lock.
    std::exception_ptr encoderFailure;
    std::thread worker([&] {
        try {
            for (int64_t consumed = 0;;) {
                int64_t upto;
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    wake.wait(lock, [&] { return ready > consumed || finished; });
                    upto = ready;
                }
                // Waking with nothing new means finished is set. Frames published before that are
                // still drained: with ready at 16384 and consumed at 8192, the worker encodes 8192
                // more, loops and returns here.
                if (upto == consumed)
                    return;
                // Runs outside the lock so that rendering never waits for the encoder; frames
                // below upto no longer change.
                encoder.encode(out.pcm.data() + 2 * consumed, static_cast<size_t>(upto - consumed));
                consumed = upto;
            }
        } catch (...) {
            // An exception leaving a thread's function would end the program, so it is kept here
            // and rethrown on the main thread after rendering.
            encoderFailure = std::current_exception();
        }
    });
    // Both ways out must pass through here, because destroying a thread that has not been joined
    // terminates the program.
    const auto stopWorker = [&] {
        {
            std::lock_guard<std::mutex> lock(mutex);
            finished = true;
        }
        wake.notify_one();
        worker.join();
    };
    try {
        renderScore(score, out.pcm.data(), [&](int64_t done) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                ready = done;
            }
            wake.notify_one();
        });
    } catch (...) {
        // The worker uses this function's locals, so it must be joined before the exception
        // unwinds them.
        stopWorker();
        throw;
    }
    out.synthesisSeconds = secondsSince(start);
    stopWorker();
    if (encoderFailure)
        std::rethrow_exception(encoderFailure);
    // Only now is the encoder free for this thread; until the join it belongs to the worker.
    out.mp3 = encoder.finish();
    return out;
}

// Returns exit status 2, which tells a bad command line from the 1 that main returns for a failure
// while running.
int usage()
{
    std::fprintf(stderr, "usage: orbidane-soundgen <output.mp3> [--wav <review.wav>]\n");
    return 2;
}

int run(int argc, char** argv)
{
    std::string output, wav;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A trailing --wav without a path fails this test and the next one, and so ends in the
        // usage message.
        if (arg == "--wav" && i + 1 < argc) {
            wav = argv[++i];
        } else if (output.empty() && arg.rfind("--", 0) != 0) {
            output = arg;
        } else {
            return usage();
        }
    }
    if (output.empty())
        return usage();
    const auto start = std::chrono::steady_clock::now();
    const Composition& piece = soundtrack();
    // The temporary score lives until the end of this statement, so references to it stay valid
    // throughout the rendering.
    const Rendered r = renderAndEncode(buildScore(piece));
    const double total = secondsSince(start);
    // Nothing is written until rendering and encoding have both succeeded, so a failure there
    // leaves an existing output untouched.
    writeFile(output, r.mp3.data(), r.mp3.size());
    if (!wav.empty())
        writeWav(wav, r.pcm);
    std::printf("%s: %.1f s of music, %zu bytes; synthesis %.2f s, with encoding alongside %.2f s; PCM hash %016" PRIx64
                "\n",
                output.c_str(), r.pcm.size() / 2.0 / kSampleRate, r.mp3.size(), r.synthesisSeconds, total,
                pcmHash(r.pcm.data(), r.pcm.size()));
    report(piece, r.pcm);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orbidane-soundgen: %s\n", e.what());
        return 1;
    }
}
