// Asset pictures as GL textures.
#pragma once
#include <vector>

#include "gl.h"

// The whole file; empty when it cannot be opened or is empty.
std::vector<unsigned char> readWholeFile(const char* path);

// Decodes a PNG file into a 2D texture (repeat wrapping). mipmap 1: linear filtering with a
// mipmap chain, else nearest. flip 1: rows bottom-up, so the picture stands upright for t
// growing upwards. A decoding failure is reported (standard output and a message box) and
// gives 0; the new texture is otherwise left bound.
GLuint loadTexture(const char* path, unsigned char mipmap, unsigned char flip);
