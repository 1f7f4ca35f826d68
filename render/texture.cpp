#include "texture.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform.h"
#include "png_decoder.h"

std::vector<unsigned char> readWholeFile(const char* path)
{
    // Anything but a readable regular file is an empty read: the decoder then says 48.
    std::vector<unsigned char> bytes;
    platform::readWholeFile(path, bytes);
    return bytes;
}

namespace {

// The file bytes live only as long as the decoding needs them.
int decodeFile(const char* path, std::vector<unsigned char>& pixels, uint32_t& width, uint32_t& height)
{
    const std::vector<unsigned char> file = readWholeFile(path);
    return decodePngImage(pixels, width, height, file.empty() ? nullptr : file.data(), file.size(), true);
}

std::vector<unsigned char> flippedRows(const std::vector<unsigned char>& pixels, uint32_t width, uint32_t height)
{
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> flipped(pixels.size());
    if (flipped.empty())  // a zero-width or zero-height picture has no rows to move
        return flipped;
    for (uint32_t i = 0; i < height; ++i)
        std::memcpy(&flipped[i * rowBytes], &pixels[(height - 1 - i) * rowBytes], rowBytes);
    return flipped;
}

}  // namespace

GLuint loadTexture(const char* path, unsigned char mipmap, unsigned char flip)
{
    std::printf("Reading image %s\n", path);
    std::vector<unsigned char> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    const int error = decodeFile(path, pixels, width, height);
    if (error != 0) {
        char message[64];
        std::snprintf(message, sizeof message, "PNG image decoder error: '%d'\n", error);
        std::printf("%s", message);
        platform::showErrorMessage(message);
        return 0;
    }
    if (flip == 1)
        pixels = flippedRows(pixels, width, height);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (mipmap == 1) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        gl::generateMipmap(GL_TEXTURE_2D);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
    return texture;
}
