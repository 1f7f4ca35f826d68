// Asset pictures as GL textures.
#pragma once
#include <vector>

#include "render/gl.h"
#include "render/load_times.h"
#include "render/picture_decoding.h"

// Decodes a PNG file into a 2D texture (repeat wrapping). mipmap 1: linear filtering with a
// mipmap chain, else nearest. flip 1: rows bottom-up, so the picture stands upright for t
// growing upwards. A decoding failure is reported (standard output and a message box) and
// gives 0; the new texture is otherwise left bound. A texture made ahead for this picture is
// taken instead of making one; its failure is reported here all the same, in loading order. The
// time spent goes to `times`.
GLuint loadTexture(const char* path, unsigned char mipmap, unsigned char flip, LoadTimes& times);

// Textures made before the loading asks for them, in the order of `pictures` (the loading's), in
// the current context, which the window's context will share: one picture a call, once its
// worker has decoded it (waiting at most `waitMilliseconds` for that). Nothing is reported here.
// False once every picture has had its turn, or when the rest are not being decoded.
bool makeNextTextureAhead(const std::vector<PictureRequest>& pictures, int waitMilliseconds, LoadTimes& times);
// Forgets the textures made ahead that were not taken (their context is gone): the loading
// makes them again.
void forgetTexturesAhead();
