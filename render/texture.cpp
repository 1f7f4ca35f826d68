#include "texture.h"

#include <cstdio>

#include "picture_decoding.h"
#include "platform.h"

GLuint loadTexture(const char* path, unsigned char mipmap, unsigned char flip, LoadTimes& times)
{
    std::printf("Reading image %s\n", path);
    std::fflush(stdout);  // a log shows each step as it happens, whatever the buffering
    // Decoded ahead on a worker when the loading asked for it, here otherwise.
    LoadStopwatch watch;
    const DecodedPicture picture = takePicture({path, flip == 1, mipmap == 1});
    times.pictureWait += watch.lap();
    if (picture.error != 0) {
        char message[64];
        std::snprintf(message, sizeof message, "PNG image decoder error: '%d'\n", picture.error);
        std::printf("%s", message);
        std::fflush(stdout);
        platform::showErrorMessage(message);
        return 0;
    }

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
    if (mipmap == 1) {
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
