#include "render/texture.h"

#include <cstdio>

#include "platform/platform.h"

namespace {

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

}  // namespace

bool PicturesAhead::takeTexture(const PictureRequest& request, GLuint& texture, int& error)
{
    for (Texture& ahead : textures_) {
        if (!ahead.taken && ahead.request == request) {
            ahead.taken = true;
            texture = ahead.texture;
            error = ahead.error;
            return true;
        }
    }
    return false;
}

GLuint loadTexture(const char* path, unsigned char mipmap, unsigned char flip, LoadTimes& times, PicturesAhead* ahead)
{
    std::printf("Reading image %s\n", path);
    std::fflush(stdout);  // a log shows each step as it happens, whatever the buffering
    const PictureRequest request{path, flip == 1, mipmap == 1};
    GLuint texture = 0;
    int error = 0;
    if (ahead && ahead->takeTexture(request, texture, error)) {
        times.texturesTaken += 1;
        if (texture != 0)
            glBindTexture(GL_TEXTURE_2D, texture);
    } else {
        // Decoded ahead on a worker when the loading asked for it, here otherwise.
        LoadStopwatch watch;
        const DecodedPicture picture = ahead ? ahead->decoding.take(request) : decodePicture(request);
        times.pictureWait += watch.lap();
        error = picture.error;
        if (error == 0)
            texture = upload(picture, request.mipmap, times);
    }
    if (error != 0) {
        char message[64];
        std::snprintf(message, sizeof message, "PNG image decoder error: '%d'\n", error);
        std::printf("%s", message);
        std::fflush(stdout);
        platform::showErrorMessage(message);
        return 0;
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
    const GLuint texture = picture.error == 0 ? upload(picture, request.mipmap, spent) : 0;
    // Complete before the loader context goes: only then is a shared object's content sure to
    // be what the window's context sees.
    glFinish();
    textures_.push_back({request, texture, picture.error, false});
    times.texturesAhead += 1;
    times.aheadUploads += spent.uploads + spent.mipmaps;
    return textures_.size() < pictures.size();
}
