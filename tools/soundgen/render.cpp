/*
 * Renders a score block by block into 16-bit stereo. For each block, every track plays its due
 * notes into its own buffers, which are then summed into a dry and a ducked bus plus reverb and
 * echo sends. The effects process the sends, and the master stage applies ducking, DC removal,
 * gain and the limiter. Instruments, effects and note positions carry state from block to block,
 * so blocks must be rendered once each and in time order. The limiter delays its output, and
 * renderScore trims that delay away.
 */
#include "tools/soundgen/render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#if defined(__SSE2__)
#include <pmmintrin.h>
#endif

#include "tools/soundgen/detmath.h"
#include "tools/soundgen/effects.h"
#include "tools/soundgen/format.h"
#include "tools/soundgen/instruments.h"

namespace soundgen {
namespace {

constexpr int kChunk = 8192;  // frames per processing block

struct TrackMix {
    float gainDb;
    float reverb;  // send level
    float delay;   // send level
    bool ducked;   // follows the kick's sidechain
};

// Set by rendering each track alone and measuring it in the busiest section, then
// balancing kick, bass, pads, lead and hats against each other.
constexpr std::array<TrackMix, kTrackCount> kMix = {{
    {-11.0f, 0.00f, 0.00f, false},  // Kick
    {-6.0f, 0.18f, 0.00f, false},   // Snare
    {-4.0f, 0.25f, 0.00f, false},   // Clap
    {-9.0f, 0.05f, 0.00f, false},   // Hat
    {-10.0f, 0.10f, 0.00f, false},  // OpenHat
    {-7.0f, 0.20f, 0.00f, false},   // Crash
    {-6.0f, 0.35f, 0.00f, false},   // Impact
    {-12.0f, 0.30f, 0.00f, true},   // Riser
    {-11.0f, 0.00f, 0.00f, true},   // Bass
    {-7.0f, 0.35f, 0.00f, true},    // Pad
    {-11.0f, 0.25f, 0.30f, true},   // Arp
    {-8.0f, 0.30f, 0.25f, true},    // Lead
    {-11.0f, 0.45f, 0.30f, true},   // Bell
}};

constexpr float kMasterGainDb = 1.0f;
constexpr double kCeilingDb = -2.3;     // leaves room for the encoder's overshoot below -1 dBFS
constexpr int kLimiterLookahead = 220;  // 5 ms
constexpr double kLimiterRelease = 0.08;
constexpr double kFinalFadeSeconds = 1.5;  // guarantees silence at the very end

// Flushes denormals to zero while rendering: decaying filters and reverbs would
// otherwise crawl through the slow subnormal range.
class FlushDenormals {
public:
    // The control register belongs to the calling thread, so the setting covers the rendering
    // thread alone and the destructor must run on that same thread.
    FlushDenormals()
    {
#if defined(__SSE2__)
        saved_ = _mm_getcsr();
        _mm_setcsr(saved_ | 0x8040);  // FTZ | DAZ
#endif
    }
    ~FlushDenormals()
    {
#if defined(__SSE2__)
        _mm_setcsr(saved_);
#endif
    }
    FlushDenormals(const FlushDenormals&) = delete;
    FlushDenormals& operator=(const FlushDenormals&) = delete;

private:
    unsigned saved_ = 0;
};

// One track's instrument, its place in the note list and its block buffers.
struct TrackState {
    std::unique_ptr<Instrument> instrument;
    const std::vector<Note>* notes;
    // Index of the first note not yet started; it only moves forward.
    size_t next = 0;
    bool sounding = false;  // false: the buffers hold nothing for this block
    std::vector<float> left = std::vector<float>(kChunk), right = std::vector<float>(kChunk);

    void render(int64_t start, int n)
    {
        // Looking at one note is enough because the list is sorted by start.
        const bool starts = next < notes->size() && (*notes)[next].start < start + n;
        sounding = starts || instrument->active();
        if (!sounding)
            return;
        // Instruments add into the buffers, so the last block's audio must be cleared first.
        std::fill_n(left.begin(), n, 0.0f);
        std::fill_n(right.begin(), n, 0.0f);
        int pos = 0;
        while (next < notes->size() && (*notes)[next].start < start + n) {
            // Splits the block at each note start, so timing is exact to the frame. In the block
            // at 8192, a note at 8292 gives at = 100: the older voices render 100 frames, then the
            // note begins. A note from before the block starts at 0.
            const int at = static_cast<int>(std::max<int64_t>(0, (*notes)[next].start - start));
            // Notes that share a frame, such as those of a chord, skip the render and start
            // together.
            if (at > pos) {
                instrument->render(left.data() + pos, right.data() + pos, at - pos);
                pos = at;
            }
            instrument->noteOn((*notes)[next++]);
        }
        if (pos < n)
            instrument->render(left.data() + pos, right.data() + pos, n - pos);
    }
};

class Mixer {
public:
    // Keeps references into the score, which must therefore outlive the mixer.
    explicit Mixer(const Score& score)
        : kicks_(score.notes[static_cast<int>(Track::Kick)]), reverb_(3.2, 5500.0), delay_(delayFrames(), 0.42f),
          ducker_(0.55f, 0.004, 0.11),
          limiter_(static_cast<float>(dm::dbToGain(kCeilingDb)), kLimiterLookahead, kLimiterRelease)
    {
        for (int t = 0; t < kTrackCount; ++t) {
            tracks_[t].instrument = makeInstrument(static_cast<Track>(t));
            tracks_[t].notes = &score.notes[t];
            gains_[t] = static_cast<float>(dm::dbToGain(kMix[t].gainDb));
        }
        for (auto* b :
             {&dryL_, &dryR_, &duckL_, &duckR_, &sendL_, &sendR_, &echoIn_, &wetL_, &wetR_, &echoL_, &echoR_}) {
            b->assign(kChunk, 0.0f);
        }
    }

    int latency() const { return limiter_.latency(); }

    // Renders frames [start, start + n) of the mix, delayed by the limiter latency, into out.
    void renderChunk(int64_t start, int n, float* outL, float* outR)
    {
        for (auto& t : tracks_)
            t.render(start, n);
        mixTracks(n);
        // The effects run even when no track sounds, so that their tails go on ringing.
        reverb_.process(sendL_.data(), sendR_.data(), wetL_.data(), wetR_.data(), n);
        delay_.process(echoIn_.data(), echoL_.data(), echoR_.data(), n);
        master(start, n, outL, outR);
    }

private:
    // A dotted eighth at the piece's main tempo (one bar = 1.75 s).
    static int delayFrames() { return static_cast<int>(1.75 * 3.0 / 16.0 * kSampleRate); }

    void mixTracks(int n)
    {
        for (auto* b : {&dryL_, &dryR_, &duckL_, &duckR_, &sendL_, &sendR_, &echoIn_})
            std::fill_n(b->begin(), n, 0.0f);
        for (int t = 0; t < kTrackCount; ++t) {
            // A track that is not sounding still holds an older block in its buffers, so it must
            // not be mixed.
            if (!tracks_[t].sounding)
                continue;
            const TrackMix& mix = kMix[t];
            const float g = gains_[t];
            const float* l = tracks_[t].left.data();
            const float* r = tracks_[t].right.data();
            float* outL = mix.ducked ? duckL_.data() : dryL_.data();
            float* outR = mix.ducked ? duckR_.data() : dryR_.data();
            for (int i = 0; i < n; ++i) {
                const float sl = l[i] * g, sr = r[i] * g;
                outL[i] += sl;
                outR[i] += sr;
                // Sends are taken after the track gain but before ducking, which the master stage
                // applies to the effect returns.
                sendL_[i] += sl * mix.reverb;
                sendR_[i] += sr * mix.reverb;
                echoIn_[i] += (sl + sr) * 0.5f * mix.delay;
            }
        }
    }

    void master(int64_t start, int n, float* outL, float* outR)
    {
        const float masterGain = static_cast<float>(dm::dbToGain(kMasterGainDb));
        for (int i = 0; i < n; ++i) {
            // Kicks trigger before the gain is read, so ducking begins on the kick's own frame.
            // The index persists across blocks, so each kick triggers once.
            while (nextKick_ < kicks_.size() && kicks_[nextKick_].start <= start + i)
                ducker_.trigger(kicks_[nextKick_++].velocity);
            const float duck = ducker_.next();
            // Effect returns are ducked too, so the tails breathe with the groove.
            const float l = dryL_[i] + (duckL_[i] + wetL_[i] + echoL_[i]) * duck;
            const float r = dryR_[i] + (duckR_[i] + wetR_[i] + echoR_[i]) * duck;
            outL[i] = dcL_.process(l) * masterGain;
            outR[i] = dcR_.process(r) * masterGain;
        }
        // Comes last, after all gain and filtering, so that the ceiling applies to the finished
        // sum.
        limiter_.process(outL, outR, n);
    }

    const std::vector<Note>& kicks_;
    std::array<TrackState, kTrackCount> tracks_;
    std::array<float, kTrackCount> gains_{};
    std::vector<float> dryL_, dryR_, duckL_, duckR_, sendL_, sendR_, echoIn_, wetL_, wetR_, echoL_, echoR_;
    Reverb reverb_;
    PingPongDelay delay_;
    Ducker ducker_;
    size_t nextKick_ = 0;
    DcBlocker dcL_, dcR_;
    Limiter limiter_;
};

int16_t toPcm(float x)
{
    // Scaling by 32767 maps 1.0 to 32767 and -1.0 to -32767; the clamp stops louder samples from
    // overflowing the cast.
    const float scaled = std::round(x * 32767.0f);
    return static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

}  // namespace

void renderScore(const Score& score, int16_t* out, const std::function<void(int64_t)>& onRendered)
{
    const int64_t frames = score.frames;
    FlushDenormals flush;
    const int64_t fadeFrames = static_cast<int64_t>(kFinalFadeSeconds * kSampleRate);
    Mixer mixer(score);
    const int64_t latency = mixer.latency();
    std::vector<float> l(kChunk), r(kChunk);
    // Runs past the end of the score by the latency, to push the last frames out of the limiter.
    for (int64_t start = 0; start < frames + latency; start += kChunk) {
        const int n = static_cast<int>(std::min<int64_t>(kChunk, frames + latency - start));
        mixer.renderChunk(start, n, l.data(), r.data());
        for (int i = 0; i < n; ++i) {
            // Shifts back to score time. With a latency of 220 frames, the first block of 8192
            // yields frames 0 to 7971.
            const int64_t frame = start + i - latency;
            // These are the limiter's lead-in, before the music starts.
            if (frame < 0)
                continue;
            const int64_t left = score.frames - frame;
            // The fade spans 66150 frames at 44.1 kHz; left is 1 on the last frame, so its gain is
            // 1/66150.
            const float fade = left < fadeFrames ? static_cast<float>(left) / fadeFrames : 1.0f;
            out[2 * frame] = toPcm(l[i] * fade);
            out[2 * frame + 1] = toPcm(r[i] * fade);
        }
        // Reported after the samples are stored, since the consumer may read them at once. The
        // last call reports exactly score.frames, so a consumer gets the whole piece.
        if (onRendered)
            onRendered(std::max<int64_t>(0, start + n - latency));
    }
}

std::vector<int16_t> renderScore(const Score& score)
{
    std::vector<int16_t> pcm(static_cast<size_t>(score.frames) * 2);
    // The empty callback is skipped by the test in the loop above.
    renderScore(score, pcm.data(), {});
    return pcm;
}

uint64_t pcmHash(const int16_t* pcm, size_t samples)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < samples; ++i) {
        const auto u = static_cast<uint16_t>(pcm[i]);
        // Splitting each sample by value, low byte first, makes the hash independent of the host's
        // byte order.
        for (uint8_t byte : {static_cast<uint8_t>(u & 0xff), static_cast<uint8_t>(u >> 8)}) {
            h ^= byte;
            h *= 0x100000001b3ull;
        }
    }
    return h;
}

}  // namespace soundgen
