// Asset pictures as GL textures.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "render/gl.h"
#include "render/load_times.h"
#include "render/picture_decoding.h"

// What one run makes ahead of its loading: the pictures decoded on workers, and textures made
// from them in the loader context before the loading asks for them.
class PicturesAhead {
public:
    PictureDecoding decoding;

    // The next texture in the order of `pictures` (the loading's), made in the current context,
    // which the window's context will share: one picture a call, once its worker has decoded it
    // (waiting at most `waitMilliseconds` for that). Nothing is reported here. False once every
    // picture has had its turn, or when the rest are not being decoded.
    bool makeNextTexture(const std::vector<PictureRequest>& pictures, int waitMilliseconds, LoadTimes& times);
    // Forgets the textures made ahead that were not taken (their context is gone): the loading
    // makes them again.
    void forgetTextures() { textures_.clear(); }
    // The first texture made ahead for this picture and not taken yet; false when there is none.
    bool takeTexture(const PictureRequest& request, GLuint& texture, std::string& failure);

private:
    struct Texture {
        PictureRequest request;
        GLuint texture;       // 0 after a failure
        std::string failure;  // its message (pictureFailure); empty when the texture is there
        bool taken;
    };
    std::vector<Texture> textures_;
};

// Why a picture cannot become a texture, as the user reads it: the decoder's line ("PNG image
// decoder error: '48'"), then the file's name and the fault (missing, unreadable, a folder, too
// large, more pixels than the budget or this GL's textures allow, what the decoder found);
// empty when it can. `maxTextureSide`: the GL's GL_MAX_TEXTURE_SIZE.
std::string pictureFailure(const std::string& path, const DecodedPicture& picture, int maxTextureSide);

// Where the message of a picture that could not become a texture goes: the demo shows it in the
// error box, a tool prints it; null: standard output alone.
using PictureFailureReport = std::function<void(const std::string& message)>;

// Decodes a PNG file into a 2D texture (repeat wrapping). mipmap 1: linear filtering with a
// mipmap chain, else nearest. flip 1: rows bottom-up, so the picture stands upright for t
// growing upwards. A failure is written to standard output and handed to `report`, and gives
// 0; the new texture is otherwise left bound. With `ahead`, a texture made ahead for this
// picture is taken instead of making one (its failure is reported here all the same, in loading
// order), else the picture its workers decoded. The time spent goes to `times`.
GLuint loadTexture(const char* path, unsigned char mipmap, unsigned char flip, LoadTimes& times,
                   PicturesAhead* ahead = nullptr, const PictureFailureReport& report = nullptr);
