#include "texture.h"

#include <cstdint>
#include <cstdio>
#include <fstream>

#include "platform.h"
#include "png_decoder.h"

std::vector<unsigned char> readWholeFile(const char* path)
{
    std::vector<unsigned char> bytes;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return bytes;
    const std::streamoff size = file.tellg();
    if (size <= 0)
        return bytes;
    file.seekg(0);
    bytes.resize(static_cast<size_t>(size));
    file.read(reinterpret_cast<char*>(bytes.data()), size);
    return bytes;
}

namespace {

// The file bytes live only as long as the decoding needs them. A flipped picture comes out of the
// decoder bottom row first, with no second copy.
int decodeFile(const char* path, bool flip, std::vector<unsigned char>& pixels, uint32_t& width, uint32_t& height)
{
    const std::vector<unsigned char> file = readWholeFile(path);
    PngDecodeOptions options;
    options.bottomUp = flip;
    return decodePngImage(pixels, width, height, file.empty() ? nullptr : file.data(), file.size(), options);
}

}  // namespace

GLuint loadTexture(const char* path, unsigned char mipmap, unsigned char flip)
{
    std::printf("Reading image %s\n", path);
    std::vector<unsigned char> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    const int error = decodeFile(path, flip == 1, pixels, width, height);
    if (error != 0) {
        char message[64];
        std::snprintf(message, sizeof message, "PNG image decoder error: '%d'\n", error);
        std::printf("%s", message);
        platform::showErrorMessage(message);
        return 0;
    }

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
