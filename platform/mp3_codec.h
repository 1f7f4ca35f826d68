// The platform's MP3 service, under the shared decoding rules of mp3_decode.cpp: the length of
// a stream, and a decoder fed one fixed-size source block at a time.
#pragma once
#include <cstddef>

namespace mp3 {

// The PCM every decoder yields: 16-bit little-endian stereo at 44.1 kHz.
constexpr int pcmSampleRate = 44100;
constexpr int pcmChannels = 2;
constexpr int pcmBytesPerSampleFrame = pcmChannels * 2;

// The size of every block the decoder is fed.
constexpr size_t sourceBlockSize = 522;

// Whether a LAME/Info frame is read as the stream's tag (its length and gapless trims) or taken
// as one more frame: a damaged tag is not trusted (mp3_frames.h, damagedInfoTags).
enum class InfoTag { Trusted, Ignored };

// Seconds of sound the whole stream holds; 0 when no frame can be found; negative when the
// platform cannot tell, and the shared frame scan (mp3_frames.h) measures it instead.
double streamDuration(const unsigned char* bytes, size_t count, InfoTag infoTag = InfoTag::Trusted);

struct BlockDecoder;
// A decoder to 16-bit stereo PCM at the track's rate; null when it cannot be opened.
BlockDecoder* openBlockDecoder(InfoTag infoTag = InfoTag::Trusted);
// Decodes one source block of sourceBlockSize bytes and writes at most `room` bytes of the PCM
// it yields to `out`; returns how many it wrote (what does not fit is dropped).
size_t decodeBlock(BlockDecoder* decoder, const unsigned char* block, unsigned char* out, size_t room);
void closeBlockDecoder(BlockDecoder* decoder);

}  // namespace mp3
