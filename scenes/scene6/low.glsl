// Low quality: seven folds; up to 40 march steps of the whole distance estimate from just in
// front of the camera; two occlusion probes; the pixel footprint from the height alone.
const int FoldIterations = 7;
const float MarchStart = 0.00006;
const int MarchSteps = 40;
const int OcclusionProbes = 2;
const float OcclusionWeight = 0.2;

float marchStep(float estimate)
{
    return estimate;
}

float pixelFactor(vec2 size)
{
    return 2.67586 / size.y;
}
