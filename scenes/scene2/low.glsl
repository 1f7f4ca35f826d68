// Low quality: four fold iterations, up to 60 march steps from just in front of the camera, two
// occlusion probes; a fixed focal length and a pixel footprint from the height alone.
const int FoldIterations = 4;
const int MarchSteps = 60;
const int OcclusionProbes = 2;

float focalUsed(float uploaded)
{
    return 0.8;
}

float pixelFactor(vec2 size, float focal)
{
    return 1.56174 / size.y;
}

bool marchStart(vec3 cam, vec3 r, out float t)
{
    t = 6e-5;
    return true;
}
