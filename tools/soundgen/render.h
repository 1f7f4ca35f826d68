#pragma once
// Plays a score through the instruments, effects and master chain into 16-bit
// interleaved stereo.
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/soundgen/score.h"

namespace soundgen {

// Renders the whole score into out (2 * score.frames samples). After each block,
// onRendered(framesDone) tells a consumer how much of out is final.
void renderScore(const Score& score, int16_t* out, const std::function<void(int64_t framesDone)>& onRendered);

std::vector<int16_t> renderScore(const Score& score);

// FNV-1a, 64 bit, over the samples as little-endian bytes.
uint64_t pcmHash(const int16_t* pcm, size_t samples);

}  // namespace soundgen
