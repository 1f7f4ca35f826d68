// High quality: eight folds; up to 48 march steps of 0.8 times the distance estimate from the
// camera itself; four occlusion probes; the pixel footprint from the smaller window side.
const int FoldIterations = 8;
const float MarchStart = 0.0;
const int MarchSteps = 48;
const int OcclusionProbes = 4;
const float OcclusionWeight = 0.16;

float marchStep(float estimate)
{
    return 0.8 * estimate;
}

float pixelFactor(vec2 size)
{
    return 2.0 * 1.8 / sqrt(1.81) / min(size.x, size.y);
}
