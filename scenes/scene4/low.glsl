// Low quality: six blobs, four cloud octaves over 16 cloud steps, a dimmer sky, and noise read
// at the level the texture unit chooses.
const int BlobCount = 6;
const int CloudOctaves = 4;
const int CloudSteps = 16;
const float SkyFactor = 0.7;

float noiseTexel(sampler2D noise, vec2 uv)
{
    return texture2D(noise, uv).r;
}
