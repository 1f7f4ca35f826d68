// Asset pictures as GL textures.
#pragma once
#include "gl.h"
#include "load_times.h"

// Decodes a PNG file into a 2D texture (repeat wrapping). mipmap 1: linear filtering with a
// mipmap chain, else nearest. flip 1: rows bottom-up, so the picture stands upright for t
// growing upwards. A decoding failure is reported (standard output and a message box) and
// gives 0; the new texture is otherwise left bound. The time spent goes to `times`.
GLuint loadTexture(const char* path, unsigned char mipmap, unsigned char flip, LoadTimes& times);
