#include "render/texture.h"

#include <cstdio>

#include "platform/platform.h"
#include "png/decode_errors.h"

namespace {

// What a decoder code means, in the words of the codes' list.
const char* decodeErrorMeaning(int code)
{
    for (const DecodeErrorInfo& info : decodeErrors)
        if (info.code == code)
            return info.meaning;
    return "an unknown decoder error";
}

std::string decoderLine(int code)
{
    return "PNG image decoder error: '" + std::to_string(code) + "'\n";
}

std::string pixelSize(const DecodedPicture& picture)
{
    return std::to_string(picture.width) + " x " + std::to_string(picture.height) + " pixels";
}

GLint maxTextureSide()
{
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    return side;
}

// A new texture holding the picture, left bound; the times go to `uploads` and `mipmaps`.
GLuint upload(const DecodedPicture& picture, bool mipmap, LoadTimes& times)
{
    LoadStopwatch watch;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The chain's real length: left at its default, llvmpipe keeps room for levels that never come.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(picture.mipLevels.size()));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(picture.width), static_cast<GLsizei>(picture.height),
                 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
    times.uploads += watch.lap();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (mipmap) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        // The chain comes box-filtered from the decoding thread: uploading it costs far less than
        // having the GL build it (llvmpipe takes tens of milliseconds per picture).
        for (size_t i = 0; i < picture.mipLevels.size(); ++i) {
            const MipLevel& level = picture.mipLevels[i];
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_RGBA, static_cast<GLsizei>(level.width),
                         static_cast<GLsizei>(level.height), 0, GL_RGBA, GL_UNSIGNED_BYTE, level.pixels.data());
        }
        times.mipmaps += watch.lap();
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
    return texture;
}

// The texture, or 0 and the reason.
GLuint makeTexture(const PictureRequest& request, const DecodedPicture& picture, LoadTimes& times, std::string& failure)
{
    failure = pictureFailure(request.path, picture, maxTextureSide());
    return failure.empty() ? upload(picture, request.mipmap, times) : 0;
}

}  // namespace

std::string pictureFailure(const std::string& path, const DecodedPicture& picture, int maxTextureSide)
{
    const std::string name = "'" + path + "'";
    if (picture.file == platform::FileRead::TooLarge)
        return decoderLine(picture.error) + name + " is larger than any picture can be (" +
               std::to_string(MaxPictureFileBytes >> 20) + " MiB); it was not read.\n";
    if (picture.file != platform::FileRead::Read)
        return decoderLine(picture.error) + name + " " + platform::fileReadFault(picture.file) + ".\n";
    if (picture.error == pngErrorImageTooLarge)
        return decoderLine(picture.error) + name + " is " + pixelSize(picture) + ", more than the " +
               std::to_string(MaxPicturePixels) + " a picture may have.\n";
    if (picture.error != 0)
        return decoderLine(picture.error) + name + ": " + decodeErrorMeaning(picture.error) + ".\n";
    const uint32_t side = maxTextureSide > 0 ? static_cast<uint32_t>(maxTextureSide) : UINT32_MAX;
    if (picture.width > side || picture.height > side)
        return name + " is " + pixelSize(picture) + ", more than this GL's textures can have (" + std::to_string(side) +
               " per side).\n";
    return {};
}

bool PicturesAhead::takeTexture(const PictureRequest& request, GLuint& texture, std::string& failure)
{
    for (Texture& ahead : textures_) {
        if (!ahead.taken && ahead.request == request) {
            ahead.taken = true;
            texture = ahead.texture;
            failure = ahead.failure;
            return true;
        }
    }
    return false;
}

GLuint loadTexture(const char* path, unsigned char mipmap, unsigned char flip, LoadTimes& times, PicturesAhead* ahead,
                   const PictureFailureReport& report)
{
    std::printf("Reading image %s\n", path);
    std::fflush(stdout);  // a log shows each step as it happens, whatever the buffering
    const PictureRequest request{path, flip == 1, mipmap == 1};
    GLuint texture = 0;
    std::string failure;
    if (ahead && ahead->takeTexture(request, texture, failure)) {
        times.texturesTaken += 1;
        if (texture != 0)
            glBindTexture(GL_TEXTURE_2D, texture);
    } else {
        // Decoded ahead on a worker when the loading asked for it, here otherwise.
        LoadStopwatch watch;
        const DecodedPicture picture = ahead ? ahead->decoding.take(request) : decodePicture(request);
        times.pictureWait += watch.lap();
        texture = makeTexture(request, picture, times, failure);
    }
    if (!failure.empty()) {
        std::printf("%s", failure.c_str());
        std::fflush(stdout);
        if (report)
            report(failure);
    }
    return texture;
}

bool PicturesAhead::makeNextTexture(const std::vector<PictureRequest>& pictures, int waitMilliseconds, LoadTimes& times)
{
    if (textures_.size() >= pictures.size())
        return false;
    const PictureRequest& request = pictures[textures_.size()];
    DecodedPicture picture;
    if (decoding.decodesOnTake()) {
        // Without workers the wait itself decodes, one picture a call.
        picture = decoding.take(request);
    } else {
        switch (decoding.takeDecoded(request, picture, waitMilliseconds)) {
        case DecodedTake::NotYet:
            return true;
        case DecodedTake::NotAsked:
            return false;
        case DecodedTake::Taken:
            break;
        }
    }
    LoadTimes spent;
    std::string failure;
    const GLuint texture = makeTexture(request, picture, spent, failure);
    // Complete before the loader context goes: only then is a shared object's content sure to
    // be what the window's context sees.
    glFinish();
    textures_.push_back({request, texture, failure, false});
    times.texturesAhead += 1;
    times.aheadUploads += spent.uploads + spent.mipmaps;
    return textures_.size() < pictures.size();
}
