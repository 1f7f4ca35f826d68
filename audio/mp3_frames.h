// The length of an MP3 stream from its own bytes, for platforms whose MP3 service does not give
// it: the LAME/Info tag's frame count less the encoder's delay and padding when the first frame
// carries one, else every Layer III frame header walked from start to end (between an ID3v2 tag
// and an ID3v1 tag).
#pragma once
#include <cstddef>

namespace mp3 {

// Seconds of sound; 0 when no frame can be found.
double scanStreamDuration(const unsigned char* bytes, size_t count);

}  // namespace mp3
