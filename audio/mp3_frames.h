// The length of an MP3 stream from its own bytes, for platforms whose MP3 service does not give
// it: the LAME/Info tag's frame count less the encoder's delay and padding when the first frame
// carries one, else every Layer III frame header walked from start to end (between an ID3v2 tag
// and an ID3v1 tag).
#pragma once
#include <cstddef>
#include <cstdint>

namespace mp3 {

// Seconds of sound; 0 when no frame can be found.
double scanStreamDuration(const unsigned char* bytes, size_t count);

// A Xing/Info tag in the first frame that claims more frames than the bytes from there on could
// hold at the smallest frame size of its format is damaged, and decoders that trust it can spend
// minutes on it (libmpg123 resampling gaplessly walks every claimed frame). Returns the index of
// the byte whose lowest bit flags that count, so that a copy can drop it and have its frames
// counted instead, and the count in `claimed`; 0 when there is no such claim.
size_t falseFrameCountFlag(const unsigned char* bytes, size_t count, uint32_t& claimed);

}  // namespace mp3
