// The length of an MP3 stream from its own bytes, for platforms whose MP3 service does not give
// it: the LAME/Info tag's frame count less the encoder's delay and padding when the first frame
// carries one, else every Layer III frame header walked from start to end (between an ID3v2 tag
// and an ID3v1 tag).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mp3 {

// Seconds of sound; 0 when no frame can be found.
double scanStreamDuration(const unsigned char* bytes, size_t count);

// A Xing/Info tag that claims more frames than the bytes from its frame on could hold at the
// smallest frame size of its format, or sets flags beyond the four an encoder writes, is
// damaged, and decoders that trust it can spend minutes on it (libmpg123 decoding gaplessly walks
// every claimed frame, or spent 25 s on one such tag before its next frame). Such a tag is looked
// for behind every frame header, not only the first one found here: a decoder may take another
// for the first. Returns where each one's "Xing" or "Info" is, so that a copy can blank them and
// have the frames counted instead, and the largest claim of too many frames in `claimed` (0 when
// none claims too many); empty when no tag is damaged.
std::vector<size_t> damagedInfoTags(const unsigned char* bytes, size_t count, uint32_t& claimed);

}  // namespace mp3
