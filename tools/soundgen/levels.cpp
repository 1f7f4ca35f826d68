/*
 * Sums both channels of a stretch in one pass and turns the totals into level figures, with 32768
 * as full scale.
 */
#include "tools/soundgen/levels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace soundgen {

Levels measureLevels(const int16_t* pcm, size_t frames)
{
    double sumSquares = 0.0, sumL = 0.0, sumR = 0.0;
    int peak = 0;
    for (size_t i = 0; i < 2 * frames; i += 2) {
        sumL += pcm[i];
        sumR += pcm[i + 1];
        sumSquares += static_cast<double>(pcm[i]) * pcm[i] + static_cast<double>(pcm[i + 1]) * pcm[i + 1];
        // The magnitude is taken as an int, so -32768 gives 32768 and reads exactly 0 dB.
        peak = std::max({peak, std::abs(static_cast<int>(pcm[i])), std::abs(static_cast<int>(pcm[i + 1]))});
    }
    // An empty stretch divides by 1 instead of 0 and reads -200 dB through the floor below.
    const double n = frames > 0 ? static_cast<double>(frames) : 1.0;
    auto db = [](double v) { return 20.0 * std::log10(std::max(v, 1e-10)); };
    return {db(std::sqrt(sumSquares / (2.0 * n)) / 32768.0), db(peak / 32768.0), sumL / n / 32768.0,
            sumR / n / 32768.0};
}

}  // namespace soundgen
