// High quality: nine blobs, six cloud octaves over 20 cloud steps, a brighter sky, and noise
// always read from the texture's base level.
const int BlobCount = 9;
const int CloudOctaves = 6;
const int CloudSteps = 20;
const float SkyFactor = 0.8;

float noiseTexel(sampler2D noise, vec2 uv)
{
    return texture2D(noise, uv, -100.0).r;
}
