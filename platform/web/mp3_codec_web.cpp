// The browser's MP3 decoder (Web Audio's decodeAudioData), as the web backend's codec. The browser
// decodes asynchronously, so the page has the soundtrack decoded before the program starts
// (page.js) and this codec hands that PCM over: the stream's length is the decoded one, and the
// first block fed receives all of the PCM the buffer has room for.
#include "platform/mp3_codec.h"
#include "platform/web/page_calls.h"

namespace mp3 {

double streamDuration(const unsigned char*, size_t, InfoTag)
{
    return pageDecodedSampleFrames() / pcmSampleRate;
}

struct BlockDecoder {
    bool handedOver = false;
};

BlockDecoder* openBlockDecoder(InfoTag)
{
    return new BlockDecoder;
}

size_t decodeBlock(BlockDecoder* decoder, const unsigned char*, unsigned char* out, size_t room)
{
    if (decoder->handedOver)
        return 0;
    decoder->handedOver = true;
    return pageCopyDecodedPcm(out, room);
}

void closeBlockDecoder(BlockDecoder* decoder)
{
    delete decoder;
}

}  // namespace mp3
