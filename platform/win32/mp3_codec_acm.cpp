// The Audio Compression Manager as the MP3 service: its MPEG Layer-3 codec converts each source
// block to 16-bit stereo PCM. The length comes from the stream's own frames rather than from a
// Windows media reader, which Wine provides only through GStreamer's MP3 parser.
#include <windows.h>
// After windows.h: they need its types.
#include <mmreg.h>
#include <mmsystem.h>
#include <msacm.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/mp3_codec.h"

namespace mp3 {

struct BlockDecoder {
    HACMSTREAM stream = nullptr;
    std::vector<unsigned char> source;
    std::vector<unsigned char> destination;
    ACMSTREAMHEADER header{};
};

namespace {

// The codec is told the block layout of the source: one frame per 522-byte block.
MPEGLAYER3WAVEFORMAT sourceFormat()
{
    MPEGLAYER3WAVEFORMAT format{};
    format.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    format.wfx.nChannels = pcmChannels;
    format.wfx.nSamplesPerSec = pcmSampleRate;
    format.wfx.nAvgBytesPerSec = 16384;
    format.wfx.nBlockAlign = 1;
    format.wfx.wBitsPerSample = 0;
    format.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    format.wID = MPEGLAYER3_ID_MPEG;
    format.fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
    format.nBlockSize = sourceBlockSize;
    format.nFramesPerBlock = 1;
    format.nCodecDelay = 1393;
    return format;
}

WAVEFORMATEX destinationFormat()
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = pcmChannels;
    format.nSamplesPerSec = pcmSampleRate;
    format.nAvgBytesPerSec = (pcmSampleRate * pcmBytesPerSampleFrame);
    format.nBlockAlign = pcmBytesPerSampleFrame;
    format.wBitsPerSample = 16;
    format.cbSize = 0;
    return format;
}

}  // namespace

double streamDuration(const unsigned char*, size_t, InfoTag)
{
    return -1.0;  // the Audio Compression Manager does not tell: the shared frame scan does
}

BlockDecoder* openBlockDecoder(InfoTag)
{
    MPEGLAYER3WAVEFORMAT source = sourceFormat();
    WAVEFORMATEX destination = destinationFormat();
    HACMSTREAM stream = nullptr;
    if (acmStreamOpen(&stream, nullptr, &source.wfx, &destination, nullptr, 0, 0, 0) != 0)
        return nullptr;
    DWORD destinationSize = 0;
    if (acmStreamSize(stream, sourceBlockSize, &destinationSize, ACM_STREAMSIZEF_SOURCE) != 0 || destinationSize == 0) {
        acmStreamClose(stream, 0);
        return nullptr;
    }
    auto* decoder = new BlockDecoder;
    decoder->stream = stream;
    decoder->source.resize(sourceBlockSize);
    decoder->destination.resize(destinationSize);
    decoder->header.cbStruct = sizeof decoder->header;
    decoder->header.pbSrc = decoder->source.data();
    decoder->header.cbSrcLength = sourceBlockSize;
    decoder->header.pbDst = decoder->destination.data();
    decoder->header.cbDstLength = destinationSize;
    acmStreamPrepareHeader(stream, &decoder->header, 0);
    return decoder;
}

size_t decodeBlock(BlockDecoder* decoder, const unsigned char* block, unsigned char* out, size_t room)
{
    std::memcpy(decoder->source.data(), block, sourceBlockSize);
    decoder->header.cbSrcLength = sourceBlockSize;
    decoder->header.cbDstLengthUsed = 0;
    if (acmStreamConvert(decoder->stream, &decoder->header, ACM_STREAMCONVERTF_BLOCKALIGN) != 0)
        return 0;
    const size_t n = std::min<size_t>(decoder->header.cbDstLengthUsed, room);
    std::memcpy(out, decoder->destination.data(), n);
    return n;
}

void closeBlockDecoder(BlockDecoder* decoder)
{
    decoder->header.cbSrcLength = sourceBlockSize;
    acmStreamUnprepareHeader(decoder->stream, &decoder->header, 0);
    acmStreamClose(decoder->stream, 0);
    delete decoder;
}

}  // namespace mp3
